#pragma once
// For tests of word breaks: told when a language's hyphenation patterns, read in the background, have arrived.
#include "platform/hyphen/Hyphenation.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

// The program's listener for arriving patterns while it lives.
class PatternsArrival
{
public:
    PatternsArrival()
    {
        platform::Hyphenation::SetPatternsArrivalListener([this] {
            const std::lock_guard lock(m_guard);
            ++m_arrivals;
            m_arrived.notify_all();
        });
    }
    ~PatternsArrival() { platform::Hyphenation::SetPatternsArrivalListener({}); }
    PatternsArrival(const PatternsArrival&) = delete;
    PatternsArrival& operator=(const PatternsArrival&) = delete;

    // Waits, within five minutes (a large dictionary takes seconds, and more than a minute in the sanitizer build
    // on a busy machine), until the language's patterns are no longer being read; false where they are still.
    bool WaitUntilRead(const platform::Hyphenation& language)
    {
        std::unique_lock lock(m_guard);
        return m_arrived.wait_for(lock, std::chrono::minutes(5), [&] { return !language.ReadingPatterns(); });
    }

    // Asks for the breaks of the text's words, and waits until the patterns they needed have arrived.
    bool ReadPatternsFor(const platform::Hyphenation& language, const QString& text)
    {
        language.BreaksInsideWords(text);
        return WaitUntilRead(language);
    }

    int Arrivals()
    {
        const std::lock_guard lock(m_guard);
        return m_arrivals;
    }

private:
    std::mutex m_guard;
    std::condition_variable m_arrived;
    int m_arrivals = 0;
};

}  // namespace testsupport
