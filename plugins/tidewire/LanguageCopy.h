#pragma once
// The plug-in's own copy of the language table. The user-interface thread replaces it before every
// command; a running command keeps the snapshot it started with, so nothing changes under its feet.
#include "LanguageMap.h"

#include <memory>
#include <mutex>
#include <string>

namespace tidewire {

using LanguageSnapshot = std::shared_ptr<const LanguageMap>;

// The text under the key; a missing key gives an empty text.
QString languageText(const LanguageMap& table, const std::string& key);

class LanguageCopy
{
public:
    void replace(const LanguageMap& table);
    LanguageSnapshot snapshot() const;
    QString text(const std::string& key) const { return languageText(*snapshot(), key); }

private:
    mutable std::mutex m_mutex;
    LanguageSnapshot m_table = std::make_shared<const LanguageMap>();
};

}  // namespace tidewire
