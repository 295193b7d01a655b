// The ranges of the run settings, in one place: the dialogs hold what the user
// types to them, and the readers hold what a file says to the same ranges, so
// that a file can never give the document a value no dialog would take.
#pragma once

#include "geometry/Constants.h"

// A closed range of values.
template <class T> struct CSettingRange {
    T low;
    T high;
    constexpr bool Holds(T value) const { return value >= low && value <= high; }
};

// Project Settings.
inline constexpr CSettingRange<int> kRocksRange{1, 10000};
// The dialog shows divisions; a document keeps locations, one more.
inline constexpr CSettingRange<int> kDivisionsRange{2, 1000};
inline constexpr CSettingRange<int> kLocationsRange{kDivisionsRange.low + 1, kDivisionsRange.high + 1};
inline constexpr CSettingRange<double> kMinimumVelocityRange{0.001, 1e9};
// K and C divide the rock's velocity and mass: never 0. They are held to
// their ranges only while they are in use, as the dialog greys them otherwise.
inline constexpr CSettingRange<double> kRnVelocityConstantRange{0.01, 1000.0};
inline constexpr CSettingRange<double> kRnMassConstantRange{0.01, 1e10};
// The seed, held only where the user gives it.
inline constexpr CSettingRange<int> kRandomSeedRange{2, 2000000000};

// The largest standard deviation a model value may be given: beyond it a
// sampled value (a seeder's velocity or mass above all) would leave the
// computation nothing it can follow.
inline constexpr double STDDEV_LIMIT = 1e9;
inline constexpr CSettingRange<double> kStdDevRange{0.0, STDDEV_LIMIT};
// Every coordinate of the model: a slope vertex, a seeder's point, a barrier's
// or a collector's end (COORDINATE_LIMIT, geometry/Constants.h).
inline constexpr CSettingRange<double> kCoordinateRange{-COORDINATE_LIMIT, COORDINATE_LIMIT};

// A material's means, as the Material Editor takes them: the coefficients of
// restitution Rn and Rt, and the friction angle in degrees. The imports hold
// a file's materials to the same.
inline constexpr CSettingRange<double> kRestitutionRange{0.0, 1.0};
inline constexpr CSettingRange<double> kFrictionAngleRange{0.0, 90.0};

// Define Initial Conditions: a seeder's mean mass and its rocks' mean radius.
// The velocities and the angular velocity may be any finite number, and so
// may the radius's standard deviation; the other standard deviations take
// kStdDevRange.
inline constexpr CSettingRange<double> kSeederMassRange{0.001, 1e8};
inline constexpr CSettingRange<double> kSeederRadiusRange{0.0, 1e8};

// The Barrier Editor: the energy capacity, where it is not infinite. A custom
// response's Rn and Rt means take kRestitutionRange, its standard deviations
// kStdDevRange.
inline constexpr CSettingRange<double> kBarrierCapacityRange{0.0, 1e308};

// The Material Wizard's field data: how many rocks ended at one observed
// location.
inline constexpr CSettingRange<int> kWizardQuantityRange{1, 999};

// The disc runs: the Disc Setup's time to finish and the time-step player's
// skip count. The display mode is one of the player's three (2190 one step,
// 2191 all discs, 2192 all paths).
inline constexpr CSettingRange<double> kDiscEndTimeRange{0.0, 10000.0};
inline constexpr CSettingRange<int> kDiscSkipRange{0, 100000};
inline constexpr CSettingRange<int> kDiscDisplayModeRange{2190, 2192};
