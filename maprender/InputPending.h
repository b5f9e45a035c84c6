#pragma once
// Whether input that should stop a long map drawing waits in the calling thread's queue:
// a tap (WM_LBUTTONDOWN), or a key-down of Escape, plus, minus or an arrow key. The queue
// is only looked at; the message stays for the window to handle.

bool InputPending();
