#pragma once
// Modal message boxes behind one function, so that tests can answer them.
// The results keep the usual dialog-result numbers: OK 1, Cancel 2, Yes 6, No 7.
#include <QString>

#include <functional>

class QWidget;

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Information, Warning, Question };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest
{
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

// Shows the box modally and returns the button chosen (closing the box counts as Cancel, or No).
// An empty caption shows the application's name, as the system does.
int ShowMessageBox(const MessageBoxRequest& request);
int ShowMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok);

// Replaces the modal box by `answerer` until the returned guard is destroyed (tests).
class ScopedMessageBoxAnswerer
{
public:
    explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
    ~ScopedMessageBoxAnswerer();
    ScopedMessageBoxAnswerer(const ScopedMessageBoxAnswerer&) = delete;
    ScopedMessageBoxAnswerer& operator=(const ScopedMessageBoxAnswerer&) = delete;

private:
    MessageBoxAnswerer m_previous;
};

}  // namespace platform
