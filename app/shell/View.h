#pragma once
// A view of the main frame. The frame creates a view anew at every switch, runs its initial update, and
// destroys the view it replaces.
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
};

// Makes the view of one view id as a child of the frame.
using ViewFactory = std::function<CView*(QWidget* frame)>;
