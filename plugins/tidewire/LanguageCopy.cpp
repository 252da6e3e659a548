/*
 * Looks up texts and swaps the shared table under a mutex, while readers keep whatever snapshot
 * they took.
 */
#include "LanguageCopy.h"

namespace tidewire {

QString languageText(const LanguageMap& table, const std::string& key)
{
    const auto found = table.find(key);
    return found == table.end() ? QString() : found->second;
}

void LanguageCopy::replace(const LanguageMap& table)
{
    // The copy is built before locking, so the lock covers only the pointer swap.
    auto copy = std::make_shared<const LanguageMap>(table);
    std::lock_guard lock(m_mutex);
    m_table = std::move(copy);
}

LanguageSnapshot LanguageCopy::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_table;
}

}  // namespace tidewire
