#pragma once
// The page set-up command: the dialog over the program's printer; on OK the chosen printer and page
// become the program's (properties of UiContext::app); on cancel nothing changes.
struct UiContext;

void RunPageSetUp(UiContext* context);
