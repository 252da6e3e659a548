#include "platform/hyphen/HyphenPatterns.h"

#include "platform/text/IconvConverter.h"

#include <hyphen.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <atomic>
#include <mutex>
#include <unordered_set>

#include <pthread.h>
#endif

namespace platform {

namespace {

// The file's bytes, read with the system's calls alone (a read may still run while the process ends); empty
// where it cannot be read.
std::string FileBytes(const QString& path)
{
    std::string bytes;
    const int file = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size_t(got));
    ::close(file);
    return got < 0 ? std::string() : bytes;
}

// The dictionary's text with its patterns in UTF-8: its first line names their encoding. Empty where that
// encoding is unknown or the patterns do not convert.
std::string InUtf8(const std::string& dictionary)
{
    const size_t lineEnd = dictionary.find('\n');
    if (lineEnd == std::string::npos)
        return {};
    std::string encoding = dictionary.substr(0, lineEnd);
    while (!encoding.empty() && std::isspace(static_cast<unsigned char>(encoding.back())))
        encoding.pop_back();
    if (encoding == "UTF-8")
        return dictionary;
    bool converted = true;
    std::string utf8 = "UTF-8\n";
    IconvConverter("UTF-8", encoding.c_str())
        .convert(std::string_view(dictionary).substr(lineEnd + 1), utf8, [&converted](std::string_view, std::string&) {
            converted = false;
            return size_t(1);
        });
    return converted ? utf8 : std::string();
}

#if defined(__SANITIZE_ADDRESS__)
// The library loses a few bytes of some dictionaries as it reads them (patterns it reads twice), whatever its
// caller frees later. The leak check passes over exactly those: the blocks allocated while a dictionary is
// read and still held afterwards that the dictionary does not hold. Everything the dictionary holds counts, so
// that a dictionary nobody frees or keeps is reported. (No suppression can tell the two apart: the library
// keeps no frame pointers, so the stacks of all its allocations end in its allocator.)
struct LoadRecord {
    std::mutex oneLoadAtATime;
    std::atomic<bool> recording = false;
    pthread_t reader{};                           // the thread whose allocations are recorded
    bool inHook = false;                          // the record's own allocations are not recorded
    std::unordered_set<const void*>* held = nullptr;
};

// Made before anything runs, so that the hooks never make it.
constinit LoadRecord gLoadRecord;

bool RecordsThisThread(LoadRecord& record)
{
    return record.recording.load(std::memory_order_acquire) && pthread_equal(record.reader, pthread_self()) &&
           !record.inHook;
}

void HeldBy(const HyphenDict* dictionary, std::unordered_set<const void*>& blocks)
{
    for (; dictionary; dictionary = dictionary->nextlevel) {
        blocks.insert(dictionary);
        blocks.insert(dictionary->nohyphen);
        blocks.insert(dictionary->states);
        for (int i = 0; i < dictionary->num_states; ++i) {
            blocks.insert(dictionary->states[i].match);
            blocks.insert(dictionary->states[i].repl);
            blocks.insert(dictionary->states[i].trans);
        }
    }
}
#endif

// The patterns of a dictionary's text, for the caller to free; null where they do not load.
HyphenDict* Loaded(std::string text)
{
    FILE* stream = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r");
    if (!stream)
        return nullptr;
#if defined(__SANITIZE_ADDRESS__)
    LoadRecord& record = gLoadRecord;
    const std::lock_guard oneLoad(record.oneLoadAtATime);
    std::unordered_set<const void*> held;
    record.held = &held;
    record.reader = pthread_self();
    record.recording.store(true, std::memory_order_release);
#endif
    HyphenDict* loaded = hnj_hyphen_load_file(stream);
    std::fclose(stream);
#if defined(__SANITIZE_ADDRESS__)
    record.recording.store(false, std::memory_order_release);
    std::unordered_set<const void*> heldByTheDictionary;
    HeldBy(loaded, heldByTheDictionary);
    record.held = nullptr;
    for (const void* block : held)
        if (!heldByTheDictionary.contains(block))
            __lsan_ignore_object(block);
#endif
    return loaded;
}

}  // namespace

QString DictionaryFileName(const QString& locale)
{
    return QStringLiteral("hyph_%1.dic").arg(locale);
}

bool IsWordCharacter(QChar c)
{
    return c.isLetter() || c.isMark();
}

QString PatternSpelling(const QString& word)
{
    // Letters outside the basic plane are no word characters, so every character of a word is one unit.
    QString lower = word;
    for (QChar& c : lower)
        c = c.toLower();
    return lower;
}

std::unique_ptr<HyphenPatterns> HyphenPatterns::Read(const QString& path)
{
    HyphenDict* loaded = Loaded(InUtf8(FileBytes(path)));
    return loaded ? std::unique_ptr<HyphenPatterns>(new HyphenPatterns(loaded)) : nullptr;
}

HyphenPatterns::HyphenPatterns(HyphenDict* dictionary) : m_dictionary(dictionary) {}

HyphenPatterns::~HyphenPatterns()
{
    hnj_hyphen_free(m_dictionary);
}

QList<qsizetype> HyphenPatterns::BreaksInside(const QString& word) const
{
    QList<qsizetype> breaks;
    if (word.size() < 2 * kLeastLettersOnALine)
        return breaks;
    const QByteArray utf8 = PatternSpelling(word).toUtf8();
    std::vector<char> places(size_t(utf8.size()) + 5);
    char** replacements = nullptr;
    int* positions = nullptr;
    int* cuts = nullptr;
    {
        const std::lock_guard lock(m_use);
        hnj_hyphen_hyphenate3(m_dictionary, utf8.constData(), int(utf8.size()), places.data(), nullptr, &replacements,
                              &positions, &cuts, std::max<int>(kLeastLettersOnALine, m_dictionary->lhmin),
                              std::max<int>(kLeastLettersOnALine, m_dictionary->rhmin),
                              std::max<int>(kLeastLettersOnALine, m_dictionary->clhmin),
                              std::max<int>(kLeastLettersOnALine, m_dictionary->crhmin));
    }
    for (qsizetype i = 0; i + 1 < word.size(); ++i)
        if ((places[size_t(i)] & 1) && !(replacements && replacements[i]))
            breaks.append(i + 1);
    if (replacements) {
        for (qsizetype i = 0; i < utf8.size(); ++i)  // one entry a byte, the replacements at the characters
            std::free(replacements[i]);
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
    }
    return breaks;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The allocator's hooks, called for every block of the process: they record those of a dictionary's reading.
extern "C" void __sanitizer_malloc_hook(const volatile void* block, size_t)
{
    platform::LoadRecord& record = platform::gLoadRecord;
    if (!platform::RecordsThisThread(record))
        return;
    record.inHook = true;
    record.held->insert(const_cast<const void*>(block));
    record.inHook = false;
}

extern "C" void __sanitizer_free_hook(const volatile void* block)
{
    platform::LoadRecord& record = platform::gLoadRecord;
    if (!platform::RecordsThisThread(record))
        return;
    record.inHook = true;
    record.held->erase(const_cast<const void*>(block));
    record.inHook = false;
}
#endif
