#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

// A temporary folder for one run of the intake, removed with the object. It holds the app's
// writable folder and, when the operator gives a request file, an assets or shared folder that
// shows that file in place of the request files already there. The other entries of the folder
// it stands for are linked, not copied, so nothing of the operator's is written.
class IntakeFolders {
public:
    // Null when the temporary folder cannot be made.
    static std::unique_ptr<IntakeFolders> create();
    ~IntakeFolders();
    IntakeFolders(const IntakeFolders&) = delete;
    IntakeFolders& operator=(const IntakeFolders&) = delete;

    const std::filesystem::path& getWritableFolder() const { return writableFolder; }
    // A copy of the assets folder whose "files/" holds the request under `name` and no other
    // request file. Empty when it cannot be made.
    std::filesystem::path makeAssetsFolder(const std::filesystem::path& assets,
                                           const std::filesystem::path& request,
                                           const std::string& name);
    // The same of a shared folder; an empty `shared` gives a folder with the request alone.
    std::filesystem::path makeSharedFolder(const std::filesystem::path& shared,
                                           const std::filesystem::path& request,
                                           const std::string& name);

private:
    explicit IntakeFolders(std::filesystem::path folder);

    std::filesystem::path root;
    std::filesystem::path writableFolder;
};

}  // namespace host
