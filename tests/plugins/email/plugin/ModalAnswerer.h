#pragma once
// Answers the modal dialogs that a command opens: while the object lives, each newly shown modal widget is
// recorded by its objectName and handed to `answer`, which must close it.
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace emailtests {

class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.callOnTimeout([this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            shown << modal->objectName();
            m_answer(modal);
        });
        m_timer.start(0);
    }

    QStringList shown;

private:
    std::function<void(QWidget*)> m_answer;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

}  // namespace emailtests
