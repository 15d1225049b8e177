#pragma once
// Dispatches every message waiting for this thread and returns as soon as the
// queue is empty; it never waits. Keeps the windows painted and answering
// while the install pass runs on this thread.
void PumpMessages();
