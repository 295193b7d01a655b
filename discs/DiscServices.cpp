/*
 * Lets the rest of the program reach the disc results and disc commands through a CDiscRunServices
 * object. Each call given an entity first checks with dynamic_cast that it is a CDiscEnt; for any
 * other entity it does nothing, returns false, returns null or returns -1. InstallDiscServices
 * hands one static instance to InstallDiscRunServices, so the object lasts as long as the program.
 */
#include "discs/DiscServices.h"

#include <memory>
#include "discs/DiscEnt.h"
#include "discs/DiscSetupDlg.h"
#include "discs/ThrowDiscs.h"
#include "model/DiscRunServices.h"
#include "model/TalusimDoc.h"

namespace {

class CDiscServices final : public CDiscRunServices
{
public:
    bool GetViewSettings(CEntity* entity, CDiscParameters& block) override
    {
        auto* disc = dynamic_cast<CDiscEnt*>(entity);
        // Not disc results: `block` is left as it was.
        if (!disc)
            return false;
        block = disc->GetViewSettings();
        return true;
    }
    void SetViewSettings(CEntity* entity, const CDiscParameters& block) override
    {
        if (auto* disc = dynamic_cast<CDiscEnt*>(entity))
            disc->SetViewSettings(block);
    }
    void ApplyDisplay(CEntity* entity, int mode, int skip, int step) override
    {
        if (auto* disc = dynamic_cast<CDiscEnt*>(entity)) {
            // The step is stored as given; nothing here holds it to the frames the results have.
            disc->SetDisplayMode(mode);
            disc->SetSkipCount(skip);
            disc->SetCurrentStep(step);
        }
    }
    void WriteResultsText(CEntity* entity, CDocumentTextWriter& file) override
    {
        if (auto* disc = dynamic_cast<CDiscEnt*>(entity))
            disc->WriteText(file);
    }
    CEntity* ReadResultsText(CDocumentTextReader& file, int version) override
    {
        // The unique_ptr frees a half-read entity when reading fails; release hands the caller
        // ownership of a whole one.
        auto disc = std::make_unique<CDiscEnt>();
        // Files of version 2 and later carry the frame timing; earlier ones are read without it.
        if (!disc->ReadText(file, version >= 2))
            return nullptr;
        return disc.release();
    }
    int GetFrameCount(CEntity* entity) override
    {
        auto* disc = dynamic_cast<CDiscEnt*>(entity);
        // -1 tells an entity that is not disc results apart from empty results, which give 0.
        return disc ? disc->GetFrameCount() : -1;
    }
    bool GetFrameTiming(CEntity* entity, double& secondsPerFrame, double& finalTime) override
    {
        auto* disc = dynamic_cast<CDiscEnt*>(entity);
        // Results without timing, such as those read from an older file, have 0 seconds per frame
        // and report none.
        if (!disc || !disc->HasFrameTiming())
            return false;
        secondsPerFrame = disc->GetFrameSeconds();
        finalTime = disc->GetFinalTime();
        return true;
    }
    bool CanRunDem() override { return true; }
    void RunDem(CTalusimDoc* document) override { RunDemSimulation(document); }
    void EditDiscParameters(CTalusimDoc* document) override { ::EditDiscParameters(document); }
    bool CanThrowDiscs() override { return true; }
    void ThrowDiscs(CTalusimDoc* document) override { ::ThrowDiscs(document); }
};

}  // namespace

void InstallDiscServices()
{
    static CDiscServices services;
    // Naming the class links its registration, so that archives holding disc
    // results can be read.
    static const CRuntimeClass* const registered = RUNTIME_CLASS(CDiscEnt);
    (void)registered;
    InstallDiscRunServices(&services);
}
