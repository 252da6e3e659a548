#pragma once
// Writes a whole synthetic memory-card file set into a folder: the user file, the session index and the detail
// file (one file or the thirty-part ring buffer), each left out on request and each named with the case asked for.
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/cardgen_detail.h"
#include "tests/support/cardgen_index.h"
#include "tests/support/cardgen_usr.h"

namespace cardgen {

struct CardSet
{
    UsrWriter user;
    std::optional<IndexWriter> index;          // none: no index file
    std::optional<DetailFileWriter> detail;    // one detail file
    std::optional<SplitDetailWriter> split;    // or the thirty parts
    std::string userExtension = ".usr";
    std::string indexExtension = ".idx";
    std::string detailExtension = ".BPD";

    // Writes folder/name + each extension and returns the user file's path.
    std::filesystem::path write(const std::filesystem::path& folder, const std::string& name = "card") const;
};

}  // namespace cardgen
