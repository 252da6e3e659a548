#pragma once
// The program's application object: every Qt event is delivered inside the command guard, so that a fault in
// one handler is logged and reported ("CommandFailed") and the program goes on with its data as they were.
#include <QApplication>

#include <string>

class QEvent;
class QObject;

class QuillonApplication : public QApplication
{
public:
    QuillonApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// "<event type> to <class> '<object name>'": how the guard names an event that failed.
std::string EventCommandName(const QObject* receiver, const QEvent* event);

// Shows the language's "CommandFailed" text once the current event is over; faults that come while one is
// waiting or shown add no further box.
void TellUserCommandFailed();
