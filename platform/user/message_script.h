// The input script at run time (message_script.cpp) and the end of a
// headless run (message_run_end.cpp).
#pragma once

#include <cstdint>

// Reads TARN_INPUT and TARN_LINGER again and starts the script and the run
// end from the beginning. The first message call does it by itself; tests
// call it after setting the variables.
void RestartInputScript();
void RestartScriptRun();  // the script part of RestartInputScript
// Carries out the next step if it is due; true when it did something (a
// message was queued, or a wait, answer or screenshot was taken).
bool DeliverScriptStep();
// When a pending wait of the script ends (virtual elapsed ms).
bool ScriptWakeTime(uint64_t& due);
bool ScriptDone();
// The answer a script gave for the next message box, or 0. Answers at the
// head of the script count even before the program has looked for messages.
int TakeScriptedAnswer();

// Exit status of a run stopped because the program did not end after WM_CLOSE.
constexpr int StoppedExitStatus = 252;

// Checks the TARN_LINGER deadlines: WM_CLOSE when the script has been done
// that long, the stop when WM_CLOSE has been sent that long.
void CheckRunEnd();
bool RunEndDeadline(uint64_t& due);
// Nothing can ever come to a waiting program: WM_CLOSE, or the stop when it
// was sent already.
void RunEndIdle();
