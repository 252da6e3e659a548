// quillon-demo-card: writes a demo memory-card file set (user file, session index, detail file), or a demo
// archive file, into a folder, for opening in the program by hand; on request it records the written user file
// among the program's recent files, so that the home page lists it.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "DBClass.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QString>

namespace {

// To stdout when asked for, to stderr after wrong usage.
void PrintUsage(std::FILE* out)
{
    // The defaults named here (DEMO, 91 nights, 3 detail nights, ending 2012-06-30) are the ones
    // set in main and in DemoOptions.
    std::fprintf(out,
                 "usage: quillon-demo-card FOLDER [--name NAME] [--nights N] [--detail-nights N] [--seed N] [--recent]\n"
                 "       quillon-demo-card FOLDER --archive [--name NAME] [--nights N] [--seed N] [--recent]\n"
                 "       quillon-demo-card --help\n"
                 "Writes NAME.usr, NAME.idx and NAME.BPD (NAME defaults to DEMO) into FOLDER: N nights of therapy\n"
                 "(91 by default) ending 2012-06-30, the last ones (3 by default) with detail records.\n"
                 "With --archive, writes the archive file NAME.USR instead: N stored days (91 by default) ending\n"
                 "2012-06-30 and a running day with detail records on 2012-07-01.\n"
                 "An existing file is never overwritten.\n"
                 "--recent also records the written user file among the recent files of the user's Quillon\n"
                 "database, so that the program's home page lists it for opening with a double-click.\n");
}

// Succeeds only when from_chars reads the whole text as an int within [low, high], and leaves
// `value` alone otherwise. For example, "12x" stops at the x, "4000" is past the 3650 allowed for
// --nights, and a number beyond int comes back as result_out_of_range.
bool ParseNumber(std::string_view text, int low, int high, int& value)
{
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Stamps the file in the recent-file table of the user's settings database, adding it when it is not there.
bool AddToRecentFiles(const std::filesystem::path& file)
{
    DBClass* db = nullptr;
    // A null pointer after CreateDBObject means there is no database object. Otherwise the object
    // is freed whatever UpdateFile answered.
    CreateDBObject(&db);
    if (!db)
        return false;
    QString name = QString::fromStdString(file.string());
    const bool added = db->UpdateFile(&name);
    FreeDBObject(db);
    return added;
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path folder;
    std::string name = "DEMO";
    demo::DemoOptions options;
    bool recent = false;
    bool archive = false;
    // Options and the folder can come in any order. The first argument not starting with "--" is
    // the folder, and a second such argument is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        int number = 0;
        if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (argument == "--recent") {
            recent = true;
        } else if (argument == "--archive") {
            archive = true;
        } else if (argument == "--name" && hasValue) {
            name = argv[++i];
        } else if (argument == "--nights" && hasValue && ParseNumber(argv[++i], 1, 3650, number)) {
            options.nights = number;
        } else if (argument == "--detail-nights" && hasValue && ParseNumber(argv[++i], 0, 31, number)) {
            options.detailNights = number;
        } else if (argument == "--seed" && hasValue && ParseNumber(argv[++i], 0, 1 << 30, number)) {
            options.seed = static_cast<uint32_t>(number);
        } else if (!argument.starts_with("--") && folder.empty()) {
            folder = argument;
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }
    // A slash in the name would make the file names reach into other folders, so it is refused,
    // like an empty name or a missing folder.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) {
        PrintUsage(stderr);
        return 2;
    }

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // File-system failures exit with 1, while usage errors exit with 2.
    if (error) {
        std::fprintf(stderr, "quillon-demo-card: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::filesystem::path user;
    if (archive) {
        user = std::filesystem::absolute(folder / (name + ".USR"));
        if (std::filesystem::exists(user)) {
            std::fprintf(stderr, "quillon-demo-card: %s already exists; not overwriting it\n", user.c_str());
            return 1;
        }
        demo::DemoArchiveOptions archiveOptions;
        // The archive reuses --nights and --seed as its days and seed; --detail-nights has no
        // effect on it.
        archiveOptions.days = options.nights;
        archiveOptions.seed = options.seed;
        if (!archivegen::writeFile(user, demo::DemoArchive(archiveOptions).build().bytes)) {
            std::fprintf(stderr, "quillon-demo-card: cannot write %s\n", user.c_str());
            return 1;
        }
    } else {
        // All three names are checked first, so an existing one stops the run before any file is
        // written.
        for (const char* extension : {".usr", ".idx", ".BPD"}) {
            if (std::filesystem::exists(folder / (name + extension))) {
                std::fprintf(stderr, "quillon-demo-card: %s already exists; not overwriting it\n",
                             (folder / (name + extension)).c_str());
                return 1;
            }
        }
        user = std::filesystem::absolute(demo::DemoCardSet(options).write(folder, name));
    }
    // The path goes to stdout before the recent-file step, so a script gets it even when recording
    // then fails with status 1.
    std::printf("%s\n", user.c_str());
    if (recent && !AddToRecentFiles(user)) {
        std::fprintf(stderr, "quillon-demo-card: cannot record %s among the recent files\n", user.c_str());
        return 1;
    }
    return 0;
}
