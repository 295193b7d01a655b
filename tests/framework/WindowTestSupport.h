// Helpers shared by the window tests: answering message boxes and pumping messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/MessageBox.h"

// Records every message box and answers it with the next queued answer, or
// with `answer` (IDOK unless a test says otherwise) when none is queued.
struct MessageBoxRecorder {
    static inline std::vector<std::string> texts;
    static inline std::vector<std::string>& messages = texts;   // the document tests' name
    static inline std::vector<UINT> types;
    static inline std::vector<int> answers;
    static inline int answer = IDOK;

    static int Answer(LPCSTR text, UINT type) {
        texts.emplace_back(text != nullptr ? text : "");
        types.push_back(type);
        if (answers.empty()) return answer;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }

    // A box of wide text (a name as typed) is recorded as it stands, and in
    // the code page among the others.
    static inline std::vector<std::wstring> wideTexts;
    static int AnswerWide(LPCWSTR text, UINT type) {
        wideTexts.emplace_back(text != nullptr ? text : L"");
        const int n = ::WideCharToMultiByte(CP_ACP, 0, wideTexts.back().c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string ansi(n > 0 ? static_cast<size_t>(n) : 1u, '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wideTexts.back().c_str(), -1, ansi.data(), n, nullptr,
                              nullptr);
        return Answer(ansi.c_str(), type);
    }

    MessageBoxRecorder() {
        texts.clear();
        wideTexts.clear();
        types.clear();
        answers.clear();
        answer = IDOK;
        previous = AfxSetMessageBoxHook(&Answer);
        previousWide = AfxSetMessageBoxHookW(&AnswerWide);
    }
    ~MessageBoxRecorder() {
        AfxSetMessageBoxHook(previous);
        AfxSetMessageBoxHookW(previousWide);
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

private:
    AfxMessageBoxHook previous = nullptr;
    AfxMessageBoxHookW previousWide = nullptr;
};

// Dispatches whatever is queued for this thread, without blocking.
inline void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue; // a closed main window must not end later loops
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps messages until the condition holds or about two seconds have passed.
template <class Condition>
bool PumpUntil(Condition done) {
    for (int i = 0; i < 200 && !done(); ++i) {
        PumpPending();
        if (done()) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return done();
}
