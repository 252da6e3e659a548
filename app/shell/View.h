#pragma once
// A view of the main frame. The frame creates a view anew at every switch, runs its initial update, and
// destroys the view it replaces once the event being handled is over (the switch may run inside one of that
// view's own handlers).
#include <QWidget>

#include <functional>

class CView : public QWidget
{
public:
    explicit CView(QWidget* frame) : QWidget(frame) {}

    // Runs once, after the frame has created the view.
    virtual void OnInitialUpdate() {}
    // The host switched the language: texts that the view keeps in controls must be set again.
    virtual void OnLanguageChanged() {}
    // A menu or toolbar command reaches the active view first (printing, for one); true when handled.
    virtual bool OnCommand(unsigned /*commandId*/) { return false; }
    // True when the view has a report for the print commands; the frame greys them elsewhere.
    virtual bool PrintsReport() const { return false; }
    // Another view has taken this one's place: it is hidden and destroyed once the event being handled is over.
    // Until then it lets go of what outlives it and stops whatever would reach the program state on its own
    // (timers, scroll bars), since that state now belongs to the new view.
    virtual void OnReplaced() {}
};

// Makes the view of one view id as a child of the frame.
using ViewFactory = std::function<CView*(QWidget* frame)>;
