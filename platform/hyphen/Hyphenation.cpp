/*
 * Gives each pair of locale and table path one Hyphenation, made on first ask and kept for the
 * process. Every Hyphenation of a locale shares that locale's Patterns record, so its dictionary
 * is read at most once. BreaksInsideWords cuts a text into runs of word characters and looks each
 * up in the table. A word the table lacks goes to the shared patterns, and the first such word
 * starts their read on a detached thread. The reading thread fills the record under its guard and
 * then calls the listener kept in Shared.
 */
#include "platform/hyphen/Hyphenation.h"

#include "platform/hyphen/HyphenPatterns.h"
#include "platform/hyphen/WordBreakTable.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

// One dictionary's patterns as they arrive: read once, on a thread of its own that nobody waits for, and kept
// until the process ends (the process may end while it reads).
struct Hyphenation::Patterns {
    QString path;  // the dictionary; empty: none
    std::mutex guard;
    // Set under the guard just before the reading thread starts and left set after arrival. It is
    // cleared only when no thread could be started, so a second reader is never started while one
    // runs.
    bool reading = false;
    // Set once by the reading thread and never cleared; from then on `read` does not change.
    bool arrived = false;
    std::unique_ptr<HyphenPatterns> read;  // once arrived; null: they did not load
};

namespace {

// What every language shares. Made once and never destroyed, so that a read still going on as the process ends
// finds it, and nothing waits for that read.
struct Shared {
    std::mutex guard;
    std::optional<QString> folder;
    std::mutex listenerGuard;
    std::function<void()> listener;
};

Shared& TheShared()
{
    // Function-local static initialisation runs once even when several threads ask at the same
    // time.
    static Shared& shared = *new Shared;
    return shared;
}

// Only ASCII letters and underscores pass, so the name can carry no '/' or '.' into the path:
// "de_DE" passes, "../de" does not.
bool IsBareLocaleName(const QString& locale)
{
    return !locale.isEmpty() && std::all_of(locale.begin(), locale.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    });
}

// The dictionary of a language, where the system has one.
QString DictionaryPath(const QString& locale)
{
    // The folder is read when a locale is first asked for. Its path is then cached in that
    // locale's Patterns, so an override made later does not move a locale that was already asked.
    Shared& shared = TheShared();
    QString folder;
    {
        const std::lock_guard lock(shared.guard);
        folder = shared.folder.value_or(QLatin1String(kSystemDictionaryFolder));
    }
    const QString path = folder + u'/' + DictionaryFileName(locale);
    const QFileInfo file(path);
    // Empty when the name is not bare, the file is missing or it is a folder. An empty path means
    // words outside the table never break.
    return IsBareLocaleName(locale) && file.exists() && !file.isDir() ? path : QString();
}

void AnnounceArrival()
{
    Shared& shared = TheShared();
    // The listener runs with listenerGuard held, which is what makes SetPatternsArrivalListener
    // wait out a call in progress. A listener must therefore not set the listener itself, since
    // std::mutex is not recursive.
    const std::lock_guard lock(shared.listenerGuard);
    if (shared.listener)
        shared.listener();
}

}  // namespace

Hyphenation::Hyphenation(std::unique_ptr<WordBreakTable> table, std::shared_ptr<Patterns> patterns)
    : m_table(std::move(table)), m_patterns(std::move(patterns))
{
}

Hyphenation::~Hyphenation() = default;

const Hyphenation& Hyphenation::OfLanguage(const QString& locale, const QString& wordTable)
{
    static std::mutex guard;
    // Heap maps that are never destroyed, so the references handed out stay valid until the
    // process ends.
    static auto& languages = *new std::map<std::pair<QString, QString>, std::unique_ptr<Hyphenation>>;
    static auto& dictionaries = *new std::map<QString, std::shared_ptr<Patterns>>;
    const std::lock_guard lock(guard);
    // The first ask inserts a null entry, which is filled below before the lock is released.
    std::unique_ptr<Hyphenation>& entry = languages[{locale, wordTable}];
    if (entry)
        return *entry;
    // Keyed by locale alone, so two word tables of one locale share one Patterns and one read.
    std::shared_ptr<Patterns>& patterns = dictionaries[locale];
    if (!patterns) {
        patterns = std::make_shared<Patterns>();
        patterns->path = DictionaryPath(locale);
    }
    std::unique_ptr<WordBreakTable> table;
    // The table is read while the global guard is held, so other first asks wait for it.
    if (!wordTable.isEmpty())
        if (std::optional<WordBreakTable> read = WordBreakTable::Read(wordTable))
            table = std::make_unique<WordBreakTable>(std::move(*read));
    entry.reset(new Hyphenation(std::move(table), patterns));
    return *entry;
}

void Hyphenation::SetPatternsArrivalListener(std::function<void()> listener)
{
    Shared& shared = TheShared();
    const std::lock_guard lock(shared.listenerGuard);
    shared.listener = std::move(listener);
}

void Hyphenation::OverrideDictionaryFolder(std::optional<QString> folder)
{
    Shared& shared = TheShared();
    const std::lock_guard lock(shared.guard);
    shared.folder = std::move(folder);
}

bool Hyphenation::ReadingPatterns() const
{
    const std::lock_guard lock(m_patterns->guard);
    // Checking `reading` alone would not do, because it stays true after arrival.
    return m_patterns->reading && !m_patterns->arrived;
}

QList<qsizetype> Hyphenation::BreaksInsideWords(const QString& text) const
{
    QList<qsizetype> breaks;
    const HyphenPatterns* patterns = nullptr;
    bool patternsAsked = false;
    for (qsizetype start = 0; start < text.size();) {
        if (!IsWordCharacter(text[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && IsWordCharacter(text[end]))
            ++end;
        const QString word = text.mid(start, end - start);
        const qsizetype wordStart = start;
        start = end;
        // Fewer than four characters cannot leave two on either line, so the word is skipped
        // without any lookup.
        if (word.size() < 2 * kLeastLettersOnALine)
            continue;
        QList<qsizetype> inside;
        // PatternSpelling keeps one unit per character, so the table's places index the word
        // exactly as it stands in `text`.
        if (const QList<qsizetype>* listed = m_table ? m_table->Find(PatternSpelling(word)) : nullptr) {
            inside = *listed;
        } else {
            // The guard is taken at most once per call. If the patterns arrive partway through a
            // text, the rest of that text still gets no pattern breaks.
            if (!patternsAsked) {
                patternsAsked = true;
                const std::lock_guard lock(m_patterns->guard);
                if (m_patterns->arrived) {
                    // The pointer stays valid after unlocking, because `read` is set once and the
                    // shared_ptr keeps Patterns alive.
                    patterns = m_patterns->read.get();
                } else if (!m_patterns->path.isEmpty() && !m_patterns->reading) {
                    m_patterns->reading = true;
                    try {
                        // The lambda holds its own shared_ptr, so the record outlives anything the
                        // reading thread could outlast.
                        std::thread([dictionary = m_patterns] {
                            std::unique_ptr<HyphenPatterns> read = HyphenPatterns::Read(dictionary->path);
                            {
                                // Only the handover is locked, not the seconds-long read, so
                                // ReadingPatterns and other words are not blocked meanwhile.
                                const std::lock_guard arrival(dictionary->guard);
                                dictionary->read = std::move(read);
                                dictionary->arrived = true;
                            }
                            // Announced after the guard is released, so a listener may call
                            // ReadingPatterns or BreaksInsideWords without deadlocking.
                            AnnounceArrival();
                        }).detach();
                    } catch (const std::system_error&) {
                        m_patterns->reading = false;  // no thread to read on now: a later word tries again
                    }
                }
            }
            if (patterns)
                inside = patterns->BreaksInside(word);
        }
        // Places are relative to the word. For example, if "zu Statistik" finds breaks [3, 6] for
        // the word starting at 3, they become 6 and 9.
        for (const qsizetype place : inside)
            breaks.append(wordStart + place);
    }
    return breaks;
}

}  // namespace platform
