/*
 * Every Qt event is delivered through notify, which hands the delivery to platform::RunGuarded
 * together with a callable that names the event and the callback that reports a failure.
 * EventCommandName builds that name from the event type's enum key and the receiver's class and
 * object name. TellUserCommandFailed queues one warning box with the language's text, and a
 * file-level flag keeps further faults from queuing another box until ShowMessageBox has returned.
 */
#include "app/shell/QuillonApplication.h"

#include "app/globals/Globals.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/guard/CommandGuard.h"

#include <QEvent>
#include <QMetaEnum>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

std::string ClassName(const QObject& object)
{
    // typeid on a reference to a polymorphic object gives its dynamic type, so the subclass is
    // named rather than QObject.
    const char* mangled = typeid(object).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the unique_ptr frees it with std::free; any
    // status other than 0 falls back to the mangled name as it stands.
    const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                            &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

QString FailureText()
{
    // A missing entry and an empty entry both fall back to the built-in English text.
    const auto text = gLanguageMap.find("CommandFailed");
    if (text != gLanguageMap.end() && !text->second.isEmpty())
        return text->second;
    return QStringLiteral("The command could not be carried out.");  // before any language is loaded
}

// True from the moment a failure box is queued until ShowMessageBox has returned for it.
bool gFailureShowing = false;

}  // namespace

QuillonApplication::QuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuillonApplication::notify(QObject* receiver, QEvent* event)
{
    // If the guarded body does not complete, handled keeps false and the event counts as not
    // handled.
    bool handled = false;
    platform::RunGuarded([receiver, event] { return EventCommandName(receiver, event); },
                         [&] { handled = QApplication::notify(receiver, event); }, &TellUserCommandFailed);
    return handled;
}

std::string EventCommandName(const QObject* receiver, const QEvent* event)
{
    // For a mouse press on a QPushButton named "ok" this gives "MouseButtonPress to QPushButton
    // 'ok'"; a type number with no named enumerator gives null and the name starts with "event".
    const char* type = event ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()) : nullptr;
    std::string name = type ? type : "event";
    if (receiver) {
        name += " to " + ClassName(*receiver);
        if (!receiver->objectName().isEmpty())
            name += " '" + receiver->objectName().toStdString() + "'";
    }
    return name;
}

void TellUserCommandFailed()
{
    if (gFailureShowing)
        return;
    gFailureShowing = true;
    // The zero-delay timer opens the box from the event loop once the failing event's handling has
    // unwound, not inside it.
    QTimer::singleShot(0, [] {
        platform::MessageBoxRequest request;
        request.owner = QApplication::activeWindow();
        request.text = FailureText();
        request.icon = platform::MessageIcon::Warning;
        platform::ShowMessageBox(request);
        // Cleared only after the box returns, so faults during the box's own event loop add no
        // second box.
        gFailureShowing = false;
    });
}
