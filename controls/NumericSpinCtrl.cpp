/*
 * Keeps a floating-point value in the buddy edit's text and uses the up-down control's integer
 * range, 0 to m_nPositions, only to place the thumb. SetRange turns the span and step into that
 * count of positions, SetValue writes the text and then the thumb, and each arrow press arrives as
 * UDN_DELTAPOS, which steps the text by the step and clamps it. The style setup runs from both
 * OnCreate and PreSubclassWindow, so it applies whether the control is created here or attached to
 * an existing window.
 */
#include "controls/NumericSpinCtrl.h"

#include "framework/DataExchange.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CNumericSpinCtrl, CSpinButtonCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

CNumericSpinCtrl::CNumericSpinCtrl()
{
    // The decimal separator printf writes under the current C locale, taken once so that TrimZeros
    // looks for the same character.
    const lconv* locale = std::localeconv();
    if (locale != nullptr && locale->decimal_point != nullptr && locale->decimal_point[0] != '\0')
        m_decimalPoint = locale->decimal_point[0];
}

void CNumericSpinCtrl::SetRange(double minimum, double maximum, double step)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = step;
    if (step == 0.0)
        return;
    // Positions are span over step, capped at kMaxPositions: 0 to 10 by 0.5 gives 20, while 0 to
    // 10 by 0.0001 gives 100000 and is cut to 32767, as is an infinite quotient.
    const double positions = std::fabs(maximum - minimum) / std::fabs(step);
    m_nPositions = positions >= kMaxPositions || !std::isfinite(positions) ? kMaxPositions : static_cast<int>(positions);
    if (GetSafeHwnd() == nullptr)
        return;
    // With a window, the range is sent and the thumb placed again from the buddy's current text.
    SendMessage(UDM_SETRANGE32, 0, m_nPositions);
    SetIntPos(GetValue());
}

void CNumericSpinCtrl::GetRange(double& minimum, double& maximum, double& step) const
{
    minimum = m_minimum;
    maximum = m_maximum;
    step = m_step;
}

void CNumericSpinCtrl::SetFormat(LPCSTR format)
{
    m_strFormat = format != nullptr ? format : "";
}

void CNumericSpinCtrl::SetValue(double value)
{
    SetBuddyText(value);
    SetIntPos(value);
}

double CNumericSpinCtrl::GetValue() const
{
    CWnd* buddy = GetSafeHwnd() != nullptr ? GetBuddy() : nullptr;
    if (buddy == nullptr)
        return 0.0;
    CString text;
    buddy->GetWindowText(text);
    return std::atof(text);
}

bool CNumericSpinCtrl::ReadValue(double& value) const
{
    CWnd* buddy = GetSafeHwnd() != nullptr ? GetBuddy() : nullptr;
    if (buddy == nullptr)
        return false;
    CString text;
    buddy->GetWindowText(text);
    double v = 0.0;
    if (!AfxParseDecimal(text, v))
        return false;
    value = v;
    return true;
}

void CNumericSpinCtrl::SetBuddyText(double value)
{
    CWnd* buddy = GetSafeHwnd() != nullptr ? GetBuddy() : nullptr;
    if (buddy == nullptr)
        return;
    CString text;
    if (!m_strFormat.IsEmpty())
        text.Format(m_strFormat, value);
    else
        text = FormatValue(value);
    buddy->SetWindowText(text);
}

CString CNumericSpinCtrl::FormatValue(double value) const
{
    CString text;
    if (m_nDecimals < 0) {
        text.Format("%g", value);
        return text;
    }
    // The exponent form only where "%g" would use it too.
    CString probe;
    probe.Format("%g", value);
    const bool exponent = probe.Find('e') >= 0;
    CString format;
    // With 2 decimals, 1.5 gives "%.2f" and "1.50", trimmed to "1.5"; 1e20 prints "1e+20" under
    // "%g", so "%.2e" gives "1.00e+20", trimmed to "1e+20".
    format.Format(exponent ? "%%.%de" : "%%.%df", m_nDecimals);
    text.Format(format, value);
    if (m_bTrimZeros)
        TrimZeros(text);
    return text;
}

void CNumericSpinCtrl::TrimZeros(CString& text) const
{
    const int e = text.Find('e');
    CString mantissa = e >= 0 ? text.Left(e) : text;
    const CString exponentPart = e >= 0 ? text.Mid(e) : CString();
    // Only a fractional part is trimmed, so "100" keeps its zeros; the exponent is split off first
    // and put back after.
    if (mantissa.Find(m_decimalPoint) < 0)
        return;
    mantissa.TrimRight('0');
    mantissa.TrimRight(m_decimalPoint);
    text = mantissa + exponentPart;
}

void CNumericSpinCtrl::SetIntPos(double value)
{
    // Equal bounds would divide by zero below. Values outside the range pin to either end; 20
    // positions over 0..10 and a value of 2.5 give 20*2.5/10+0.5 = 5.5, truncated to 5.
    if (m_maximum == m_minimum || GetSafeHwnd() == nullptr)
        return;
    int position;
    if (value < m_minimum)
        position = 0;
    else if (value > m_maximum)
        position = m_nPositions;
    else
        position = static_cast<int>(m_nPositions * (value - m_minimum) / (m_maximum - m_minimum) + 0.5);
    SendMessage(UDM_SETPOS, 0, MAKELPARAM(position & 0xFFFF, 0));
}

void CNumericSpinCtrl::InitStyle()
{
    // Without UDS_SETBUDDYINT the control does not write its integer position into the buddy;
    // SetRange runs again because a range set before the window existed was only stored.
    ModifyStyle(UDS_SETBUDDYINT, UDS_ARROWKEYS);
    SetRange(m_minimum, m_maximum, m_step);
}

void CNumericSpinCtrl::PreSubclassWindow()
{
    CSpinButtonCtrl::PreSubclassWindow();
    InitStyle();
}

int CNumericSpinCtrl::OnCreate(LPCREATESTRUCTA create)
{
    if (CSpinButtonCtrl::OnCreate(create) == -1)
        return -1;
    InitStyle();
    return 0;
}

void CNumericSpinCtrl::OnDeltaPos(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMUPDOWN*>(header);
    // Downward, the negated comparison also sends a NaN result to the minimum; returning 0 lets
    // the control apply the change to its own position.
    double value = GetValue() + change->iDelta * m_step;
    if (change->iDelta < 0) {
        if (!(value >= m_minimum))
            value = m_minimum;
    } else if (value > m_maximum) {
        value = m_maximum;
    }
    SetBuddyText(value);
    *result = 0;
}
