/*
 * Provides tooltips that show prompt text for dialog fields, and two model dialogs built on them:
 * Project Settings and Initial Conditions. Each dialog works on its m_data: OnInitDialog prepares
 * the values that have no field of their own, sets unit labels and attaches the tooltips, and
 * DoDataExchange moves m_data to and from the controls. In Project Settings, button clicks go
 * through OnCommand to UpdateControls, which greys the controls that do not apply. The services at
 * the end hand a caller's data to RunWithData with the matching dialog type.
 */
#include "editors/ProjectSettingsDlg.h"

#include "model/MainFrameServices.h"
#include "model/SettingLimits.h"
#include "editors/ModelDialogs.h"
#include "model/TalusimDoc.h"
#include "res/dialogs-model.h"

namespace {
// Controls enabled together with the velocity-scaling check box; kCRow does the same for the
// mass-scaling check box.
constexpr int kKRow[] = {IDC_PS_K_LABEL, IDC_PS_K, IDC_PS_K_UNIT};
constexpr int kCRow[] = {IDC_PS_C_LABEL, IDC_PS_C, IDC_PS_C_UNIT};
} // namespace

// ---- field help ------------------------------------------------------------------

void CFieldHelpDialog::CreateFieldHelp()
{
    m_tip.Create(this);
    // A maximum width makes the tooltip break lines in the prompt text instead of showing one
    // line; the initial delay of 50 ms shows it almost at once.
    m_tip.SetMaxTipWidth(0x7FFF);
    m_tip.SetDelayTime(TTDT_INITIAL, 50);
    m_tip.Activate(TRUE);
}

void CFieldHelpDialog::AddFieldHelp(int code, std::initializer_list<int> controls)
{
    // Each listed control gets the same prompt text; an id with no control in this dialog is
    // skipped.
    const CString text = MainFrameServices().GetPromptText(code);
    for (int id : controls)
        if (CWnd* control = GetDlgItem(id); control != nullptr)
            m_tip.AddTool(control, text);
}

BOOL CFieldHelpDialog::PreTranslateMessage(MSG* pMsg)
{
    // Tooltips only react to mouse messages passed to them; the check covers messages that arrive
    // before CreateFieldHelp has run.
    if (m_tip.GetSafeHwnd() != nullptr)
        m_tip.RelayEvent(pMsg);
    return CEditorDialog::PreTranslateMessage(pMsg);
}

// ---- Project Settings -------------------------------------------------------------

CProjectSettingsDlg::CProjectSettingsDlg() : CFieldHelpDialog(IDD_PROJECT_SETTINGS) {}

BOOL CProjectSettingsDlg::OnInitDialog()
{
    // Splits randomChoice into the radio index and the seed check box, the reverse of the mapping
    // at the end of DoDataExchange. They are set before the controls are filled from them.
    switch (m_data.randomChoice) {
    case RANDOM_TIME: m_generator = 0; m_specifySeed = 0; break;
    case RANDOM_USER: m_generator = 1; m_specifySeed = 1; break;
    default: m_generator = 1; m_specifySeed = 0; break;
    }
    CFieldHelpDialog::OnInitDialog();
    SetDlgItemText(IDC_PS_K_UNIT, m_data.velocityUnit);
    SetDlgItemText(IDC_PS_CUTOFF_UNIT, m_data.velocityUnit);
    SetDlgItemText(IDC_PS_C_UNIT, m_data.massUnit);
    UpdateControls();

    CreateFieldHelp();
    AddFieldHelp(1251, {IDC_PS_SCALE_VELOCITY, IDC_PS_K});
    AddFieldHelp(1250, {IDC_PS_SCALE_MASS, IDC_PS_C});
    AddFieldHelp(1252, {IDC_PS_FRICTION_FROM_RT});
    AddFieldHelp(1253, {IDC_PS_RANDOM});
    AddFieldHelp(1254, {IDC_PS_PSEUDO_RANDOM});
    AddFieldHelp(1255, {IDC_PS_SPECIFY_SEED, IDC_PS_SEED});
    // The help on when probability by length is offered belongs to that button.
    AddFieldHelp(1256, {IDC_PS_BY_LENGTH});
    return TRUE;
}

// The probability radios are checked from m_data, not from their own state. Clicking a locked
// choice therefore leaves seederProbability as it was, and this call checks the old button again.
void CProjectSettingsDlg::UpdateControls()
{
    Check(IDC_PS_BY_LENGTH, m_data.seederProbability == SEEDER_BY_LENGTH);
    Check(IDC_PS_EQUAL, m_data.seederProbability != SEEDER_BY_LENGTH);
    const bool byVelocity = IsChecked(IDC_PS_SCALE_VELOCITY);
    const bool byMass = IsChecked(IDC_PS_SCALE_MASS);
    for (int id : kKRow)
        EnableItem(id, byVelocity);
    for (int id : kCRow)
        EnableItem(id, byMass);
    EnableItem(IDC_PS_BY_LENGTH, !m_data.byLengthLocked);
    EnableItem(IDC_PS_EQUAL, !m_data.equalLocked);
    // The group box is greyed only when both choices are locked.
    EnableItem(IDC_PS_PROBABILITY_GROUP, !(m_data.byLengthLocked && m_data.equalLocked));
    const bool fromNumber = IsChecked(IDC_PS_PSEUDO_RANDOM);
    EnableItem(IDC_PS_SPECIFY_SEED, fromNumber);
    // The seed field applies only to pseudo-random numbers with "specify seed" checked.
    EnableItem(IDC_PS_SEED, fromNumber && IsChecked(IDC_PS_SPECIFY_SEED));
}

void CProjectSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PS_ROCKS, m_data.rocks);
    DDV_MinMaxInt(pDX, m_data.rocks, kRocksRange.low, kRocksRange.high);
    DDX_Text(pDX, IDC_PS_DIVISIONS, m_data.divisions);
    DDV_MinMaxInt(pDX, m_data.divisions, kDivisionsRange.low, kDivisionsRange.high);
    ExchangeReal(pDX, IDC_PS_MIN_VELOCITY, m_data.minimumVelocity, kMinimumVelocityRange.low,
                 kMinimumVelocityRange.high);
    DDX_Check(pDX, IDC_PS_SCALE_VELOCITY, m_data.scaleRnByVelocity);
    DDX_Check(pDX, IDC_PS_ANGULAR, m_data.considerAngularVelocity);
    // K and C divide the rock's velocity and mass: never 0. A row that is
    // greyed keeps its value as it was.
    if (m_data.scaleRnByVelocity || !pDX->m_bSaveAndValidate)
        ExchangeReal(pDX, IDC_PS_K, m_data.rnVelocityConstant, kRnVelocityConstantRange.low,
                     kRnVelocityConstantRange.high);
    DDX_Check(pDX, IDC_PS_SCALE_MASS, m_data.scaleRnByMass);
    if (m_data.scaleRnByMass || !pDX->m_bSaveAndValidate)
        ExchangeReal(pDX, IDC_PS_C, m_data.rnMassConstant, kRnMassConstantRange.low, kRnMassConstantRange.high);
    DDX_Radio(pDX, IDC_PS_FRICTION_MATERIAL, m_data.frictionAngleMode);
    DDX_Radio(pDX, IDC_PS_RANDOM, m_generator);
    DDX_Check(pDX, IDC_PS_SPECIFY_SEED, m_specifySeed);
    // Radio index 1 is the pseudo-random generator.
    if ((m_generator == 1 && m_specifySeed) || !pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_PS_SEED, m_data.seed);
        DDV_MinMaxInt(pDX, m_data.seed, kRandomSeedRange.low, kRandomSeedRange.high);
    }
    if (pDX->m_bSaveAndValidate) {
        // Example: pseudo-random (index 1) without a specified seed stores RANDOM_FIXED; with one,
        // RANDOM_USER.
        m_data.seederProbability = IsChecked(IDC_PS_BY_LENGTH) ? SEEDER_BY_LENGTH : SEEDER_EQUAL;
        m_data.randomChoice = m_generator == 0 ? RANDOM_TIME : m_specifySeed ? RANDOM_USER : RANDOM_FIXED;
    }
}

BOOL CProjectSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Returning TRUE marks the click as handled; other notifications and buttons go to the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PS_BY_LENGTH:
            if (!m_data.byLengthLocked)
                m_data.seederProbability = SEEDER_BY_LENGTH;
            UpdateControls();
            return TRUE;
        case IDC_PS_EQUAL:
            if (!m_data.equalLocked)
                m_data.seederProbability = SEEDER_EQUAL;
            UpdateControls();
            return TRUE;
        case IDC_PS_SCALE_VELOCITY:
        case IDC_PS_SCALE_MASS:
        case IDC_PS_RANDOM:
        case IDC_PS_PSEUDO_RANDOM:
        case IDC_PS_SPECIFY_SEED:
            UpdateControls();
            return TRUE;
        default: break;
        }
    }
    return CFieldHelpDialog::OnCommand(wParam, lParam);
}

// ---- Define Initial Conditions ----------------------------------------------------

CInitialConditionsDlg::CInitialConditionsDlg() : CFieldHelpDialog(IDD_INITIAL_CONDITIONS) {}

BOOL CInitialConditionsDlg::OnInitDialog()
{
    CFieldHelpDialog::OnInitDialog();
    // The unit text follows the label text with a single space.
    SetDlgItemText(IDC_IC_VX_LABEL, "Horizontal velocity " + m_data.velocityUnit);
    SetDlgItemText(IDC_IC_VY_LABEL, "Vertical velocity " + m_data.velocityUnit);
    SetDlgItemText(IDC_IC_MASS_LABEL, "Mass " + m_data.massUnit);
    CreateFieldHelp();
    AddFieldHelp(1240, {IDC_IC_VX_MEAN, IDC_IC_VX_SD});
    AddFieldHelp(1241, {IDC_IC_VY_MEAN, IDC_IC_VY_SD});
    AddFieldHelp(1242, {IDC_IC_ANGULAR_SD, IDC_IC_ANGULAR_MEAN});
    AddFieldHelp(1243, {IDC_IC_MASS_MEAN, IDC_IC_MASS_SD});
    const bool angular = m_data.considerAngularVelocity;
    // These controls are greyed when angular velocity is not considered.
    for (int id : {IDC_IC_ANGULAR_MEAN, IDC_IC_ANGULAR_SD, IDC_IC_ANGULAR_LABEL})
        EnableItem(id, angular);
    return TRUE;
}

void CInitialConditionsDlg::DoDataExchange(CDataExchange* pDX)
{
    // Only mass and radius means have ranges here; the velocity and angular means accept any
    // number.
    ExchangeReal(pDX, IDC_IC_MASS_MEAN, m_data.massMean, kSeederMassRange.low, kSeederMassRange.high);
    ExchangeReal(pDX, IDC_IC_VX_MEAN, m_data.vxMean);
    ExchangeReal(pDX, IDC_IC_VY_MEAN, m_data.vyMean);
    ExchangeStdDev(pDX, IDC_IC_VX_SD, m_data.vxStdDev);
    ExchangeStdDev(pDX, IDC_IC_VY_SD, m_data.vyStdDev);
    ExchangeStdDev(pDX, IDC_IC_MASS_SD, m_data.massStdDev);
    ExchangeReal(pDX, IDC_IC_RADIUS_MEAN, m_data.radiusMean, kSeederRadiusRange.low, kSeederRadiusRange.high);
    ExchangeReal(pDX, IDC_IC_RADIUS_SD, m_data.radiusStdDev);
    ExchangeReal(pDX, IDC_IC_ANGULAR_MEAN, m_data.angularMean);
    // Greyed when angular velocity is not considered: it keeps its value then.
    ExchangeStdDev(pDX, IDC_IC_ANGULAR_SD, m_data.angularStdDev, m_data.considerAngularVelocity);
}

// ---- the services ------------------------------------------------------------------

INT_PTR CModelDialogServices::RunProjectSettings(CProjectSettingsData& data) { return RunWithData<CProjectSettingsDlg>(data); }

// RunProjectSettings does the same with CProjectSettingsDlg.
INT_PTR CModelDialogServices::RunInitialConditions(CInitialConditionsData& data) { return RunWithData<CInitialConditionsDlg>(data); }
