#pragma once
// A temporary home folder for one test: HOME and the XDG folders point into it while the object lives,
// so the program's documents and data folders are fresh and private to the test. A test process that a test
// starts to carry on in its home is given that folder in kGivenHomeVariable: the home is then that folder, left
// in place.
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr const char* kGivenHomeVariable = "QUILLON_TEST_GIVEN_HOME";

class ScratchHome
{
public:
    ScratchHome()
    {
        const char* given = std::getenv(kGivenHomeVariable);
        if (given)
            m_root = QString::fromLocal8Bit(given);
        else
            m_root = m_dir.emplace().path();
        const std::string root = m_root.toStdString();
        set("HOME", root);
        set("XDG_CONFIG_HOME", root + "/.config");
        set("XDG_DATA_HOME", root + "/.local/share");
        set("XDG_STATE_HOME", root + "/.local/state");
    }
    ~ScratchHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    QString path() const { return m_root; }
    // The program's data folder under this home, with its trailing separator.
    QString dataFolder() const { return m_root + QStringLiteral("/Documents/Quillon/"); }

private:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    std::optional<QTemporaryDir> m_dir;  // none for a given home
    QString m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace testsupport
