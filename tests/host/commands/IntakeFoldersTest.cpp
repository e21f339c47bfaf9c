/*
 * Builds folders with host::IntakeFolders from an assets or shared folder and a given request
 * file, then reads them back. The result must hold the given request under the name asked for,
 * drop the source's own request file of another name and keep the other files. Two tests then
 * destroy the object and check that the source folders are unchanged.
 */
#include "host/commands/IntakeFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, so a missing file fails a comparison with the
// text expected there.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class IntakeFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temporaryFolder.getPath();
        for (const char* folder : {"assets/files", "assets/languages", "shared"}) {
            fs::create_directories(root / folder);
        }
        write("assets/files/request.json", "app's own");
        write("assets/files/language.json", "{}");
        write("assets/languages/en.json", "{}");
        write("shared/testList.txt", "station's own");
        write("shared/250.mp3", "tone");
        // The name differs from the request names used below, so those can come only from the
        // argument of the make call.
        write("given", "gps;");
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }

    test::TemporaryFolder temporaryFolder{"host-intake"};
    fs::path root;
};

TEST_F(IntakeFoldersTest, AssetsHoldTheGivenRequestInPlaceOfTheirOwn) {
    std::unique_ptr<host::IntakeFolders> folders = host::IntakeFolders::create();
    ASSERT_NE(folders, nullptr);
    const fs::path assets =
        folders->makeAssetsFolder(root / "assets", root / "given", "testList.txt");
    ASSERT_FALSE(assets.empty());
    EXPECT_EQ(readText(assets / "files" / "testList.txt"), "gps;");
    // The given request is a testList.txt, yet the request.json must go too: the request is
    // replaced across file names.
    EXPECT_FALSE(fs::exists(assets / "files" / "request.json")) << "the app's own request";
    EXPECT_EQ(readText(assets / "files" / "language.json"), "{}");
    EXPECT_EQ(readText(assets / "languages" / "en.json"), "{}");

    // Destroying the object must remove the folder it made; the path is a copy and stays usable
    // for the check.
    folders.reset();
    EXPECT_FALSE(fs::exists(assets));
    EXPECT_EQ(readText(root / "assets" / "files" / "request.json"), "app's own");
    EXPECT_EQ(readText(root / "assets" / "languages" / "en.json"), "{}")
        << "removing the links leaves what they point to";
    // The given request must not have reached the source folder itself.
    EXPECT_FALSE(fs::exists(root / "assets" / "files" / "testList.txt"));
}

TEST_F(IntakeFoldersTest, SharedFolderHoldsTheGivenRequestBesideTheStationsOtherFiles) {
    std::unique_ptr<host::IntakeFolders> folders = host::IntakeFolders::create();
    ASSERT_NE(folders, nullptr);
    const fs::path shared =
        folders->makeSharedFolder(root / "shared", root / "given", "request.json");
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(readText(shared / "request.json"), "gps;");
    EXPECT_FALSE(fs::exists(shared / "testList.txt")) << "the station's own request";
    EXPECT_EQ(readText(shared / "250.mp3"), "tone");

    folders.reset();
    EXPECT_EQ(readText(root / "shared" / "testList.txt"), "station's own");
    EXPECT_EQ(readText(root / "shared" / "250.mp3"), "tone");
    EXPECT_FALSE(fs::exists(root / "shared" / "request.json"));
}

TEST_F(IntakeFoldersTest, SharedFolderWithoutAStationFolderHoldsTheRequestAlone) {
    std::unique_ptr<host::IntakeFolders> folders = host::IntakeFolders::create();
    ASSERT_NE(folders, nullptr);
    const fs::path shared = folders->makeSharedFolder({}, root / "given", "testList.txt");
    ASSERT_FALSE(shared.empty());
    // An exact count of 1 shows that nothing but the request was put in.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
    EXPECT_EQ(readText(shared / "testList.txt"), "gps;");
}

}  // namespace
