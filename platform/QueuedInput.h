#pragma once
// Input that the window system queued while a handler held the user-interface
// thread: it is dropped, not replayed, so that no click made during a run
// starts another one.

// Handles the events that reached the program up to now, dropping the presses
// of keys and mouse buttons among them; other events queued meanwhile
// (painting, closing) take their course, but deletions wait for the event loop.
void DiscardQueuedInput();
