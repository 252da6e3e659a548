/*
 * The answerer's callback appends each box's text and caption under the mutex and returns OK,
 * while readers take a copy under the same lock. A test can therefore read the list while another
 * thread is still being answered, and waitFor polls the copy's size.
 */
#pragma once
// Answers the plug-in's message boxes with OK and records their text and caption, from whichever thread
// asked; waiting for a message keeps the user-interface thread's events moving.
#include "platform/dialogs/MessageBox.h"

#include <QCoreApplication>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class MessageRecorder
{
public:
    // m_answerer is declared last, so it is built after the mutex and vector and destroyed before
    // them; its callback never reaches members that are gone.
    MessageRecorder()
        : m_answerer([this](const platform::MessageBoxRequest& request) {
              std::lock_guard lock(m_mutex);
              m_messages.emplace_back(request.text, request.caption);
              return platform::IDOK;
          })
    {
    }

    std::vector<std::pair<QString, QString>> messages() const
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<QString> texts() const
    {
        std::vector<QString> result;
        for (const auto& message : messages())
            result.push_back(message.first);
        return result;
    }

    // Gives false once the deadline passes with fewer than count messages. Before each 5 ms pause
    // it runs pending events, so a box that needs the user-interface thread can still arrive.
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(60)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (messages().size() < count) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<QString, QString>> m_messages;
    platform::ScopedMessageBoxAnswerer m_answerer;
};
