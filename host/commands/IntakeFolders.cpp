/*
 * Builds a private folder tree in which one request file takes the place of those in a real
 * folder. The factory makes the root and its writable part, and the two makers add a folder of
 * symbolic links beside it and then copy the request in under the wanted name. The destructor
 * takes the whole tree down, so the returned paths are good only while the object lives.
 */
#include "host/commands/IntakeFolders.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/commands/RequestFiles.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* FOLDER_TEMPLATE = "selftest-checks-XXXXXX";
constexpr const char* WRITABLE_FOLDER = "writable";
constexpr const char* ASSETS_FOLDER = "assets";
constexpr const char* SHARED_FOLDER = "shared";
// The assets' sub-folder of the request files.
constexpr std::string_view REQUEST_FOLDER = "files";

// The assets' folders that the copy makes itself.
constexpr std::array<std::string_view, 1> MADE_ASSETS_FOLDERS = {REQUEST_FOLDER};

// Links every entry of `source` into the new folder `target`, except those named in `hidden`.
// A missing `source` gives an empty folder.
[[nodiscard]] bool linkFolder(const fs::path& source, const fs::path& target,
                              std::span<const std::string_view> hidden) {
    std::error_code error;
    // Gives false without an error when `target` is already there, so a second call of the same
    // maker on one object fails.
    if (!fs::create_directory(target, error)) {
        return false;
    }
    if (source.empty() || !fs::is_directory(source, error)) {
        return true;
    }
    // Made absolute because a relative link target would be resolved from the link's own folder,
    // not from the working directory.
    fs::directory_iterator entry(fs::absolute(source, error), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Skipping "files" in the assets matters most: as a link it would lead the later copy into
        // the operator's own folder.
        if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) {
            continue;
        }
        fs::create_symlink(entry->path(), target / name, error);
        if (error) {
            return false;
        }
    }
    return !error;
}

[[nodiscard]] bool copyRequest(const fs::path& request, const fs::path& folder,
                               const std::string& name) {
    // copy_file refuses to overwrite, so `name` must be among the names that linkFolder left out.
    std::error_code error;
    return fs::copy_file(request, folder / name, error) && !error;
}

}  // namespace

std::unique_ptr<IntakeFolders> IntakeFolders::create() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
        return nullptr;
    }
    std::string folder = (temporary / FOLDER_TEMPLATE).string();
    // mkdtemp writes the final name over the six X's, hence the mutable string.
    if (mkdtemp(folder.data()) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<IntakeFolders> folders(new (std::nothrow) IntakeFolders(folder));
    if (!folders) {
        // No object owns the folder yet, so it is removed by hand; from here on the destructor
        // does it, also when the next step fails.
        fs::remove(folder, error);
        return nullptr;
    }
    if (!fs::create_directory(folders->writableFolder, error)) {
        return nullptr;
    }
    return folders;
}

IntakeFolders::IntakeFolders(fs::path folder)
    : root(std::move(folder)), writableFolder(root / WRITABLE_FOLDER) {}

IntakeFolders::~IntakeFolders() {
    std::error_code error;
    // Removes the links, never what they point to.
    fs::remove_all(root, error);
}

fs::path IntakeFolders::makeAssetsFolder(const fs::path& assets, const fs::path& request,
                                         const std::string& name) {
    const fs::path folder = root / ASSETS_FOLDER;
    // The order counts: create_directory makes no parents, so the outer folder comes before
    // "files", and the copy needs "files" to exist.
    if (!linkFolder(assets, folder, MADE_ASSETS_FOLDERS) ||
        !linkFolder(assets / REQUEST_FOLDER, folder / REQUEST_FOLDER, REQUEST_FILE_NAMES) ||
        !copyRequest(request, folder / REQUEST_FOLDER, name)) {
        return {};
    }
    return folder;
}

fs::path IntakeFolders::makeSharedFolder(const fs::path& shared, const fs::path& request,
                                         const std::string& name) {
    const fs::path folder = root / SHARED_FOLDER;
    if (!linkFolder(shared, folder, REQUEST_FILE_NAMES) || !copyRequest(request, folder, name)) {
        return {};
    }
    return folder;
}

}  // namespace host
