#pragma once
// A machine without printers for a test program: libcups is pointed at a scheduler socket at which none
// listens, so Qt finds no printer of the system and a new QPrinter writes PDF. A global test environment,
// as libcups reads CUPS_SERVER once per thread, at its first use.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

class NoSystemPrinters : public testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        setenv("CUPS_SERVER", QFile::encodeName(m_folder->filePath(QStringLiteral("cups.sock"))).constData(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

}  // namespace testsupport
