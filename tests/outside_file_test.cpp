// Files read from outside: the settings file that names the pictures
// folder, and a picture whose view is opened. Each is read only when it is
// a regular file, without waiting, and never more of it than it needs: a
// pipe with no writer, /dev/zero behind a link, a folder or a huge file is
// passed over (the settings file, with one line) or refused (a picture) at
// once.

#include "app/outside_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/picture_view.h"
#include "app/screenshot.h"
#include "io/png_file.h"

namespace fs = std::filesystem;

namespace {

class CTempFolder
{
public:
    CTempFolder()
    {
        m_path =
            fs::temp_directory_path() / ("vexlor-outside-" + std::to_string(getpid()) + "-" + std::to_string(++theN));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CTempFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    std::string Path(const std::string& strName) const { return (m_path / strName).string(); }

private:
    static inline int theN = 0;
    fs::path m_path;
};

// The kinds of file a name may stand for; strPath becomes one of them,
// strRegular the text a regular file holds.
enum class EKind
{
    Regular,
    DevZeroLink,
    Fifo,
    Folder,
    Huge,
    Missing,
};

struct CKindCase
{
    EKind eKind;
    const char* pszName;
    const char* pszReason; // what the refusal says; null where the file is read
};

const CKindCase kKinds[] = {
    {EKind::Regular, "a regular file", nullptr},
    {EKind::DevZeroLink, "a link to /dev/zero", "a device"},
    {EKind::Fifo, "a FIFO with no writer", "a pipe"},
    {EKind::Folder, "a folder", "a folder"},
    {EKind::Huge, "a file of 4 GiB (sparse)", "bytes long"},
    {EKind::Missing, "no file", "No such file"},
};

void Make(EKind eKind, const std::string& strPath, const std::string& strRegular)
{
    switch (eKind) {
    case EKind::Regular:
        std::ofstream(strPath, std::ios::binary) << strRegular;
        break;
    case EKind::DevZeroLink:
        fs::create_symlink("/dev/zero", strPath);
        break;
    case EKind::Fifo:
        ASSERT_EQ(mkfifo(strPath.c_str(), 0600), 0);
        break;
    case EKind::Folder:
        fs::create_directories(strPath);
        break;
    case EKind::Huge: {
        // What the file begins with, then a hole: nothing is written to disk.
        std::ofstream(strPath, std::ios::binary) << strRegular;
        fs::resize_file(strPath, uintmax_t{4} << 30);
        break;
    }
    case EKind::Missing:
        break;
    }
}

TEST(OutsideFile, OnlyARegularFileOfItsBoundIsRead)
{
    for (const CKindCase& c : kKinds) {
        CTempFolder folder;
        const std::string strPath = folder.Path("file");
        Make(c.eKind, strPath, "XDG_PICTURES_DIR=\"/tmp\"\n");
        std::string strText = "unchanged";
        std::string strError;
        bool bMissing = false;
        const bool bRead = ReadOutsideFile(strPath, 64 * 1024, &strText, &strError, &bMissing);
        EXPECT_EQ(bMissing, c.eKind == EKind::Missing) << c.pszName;
        if (c.pszReason == nullptr) {
            EXPECT_TRUE(bRead) << c.pszName << ": " << strError;
            EXPECT_EQ(strText, "XDG_PICTURES_DIR=\"/tmp\"\n");
            continue;
        }
        EXPECT_FALSE(bRead) << c.pszName;
        EXPECT_EQ(strText, "unchanged") << c.pszName;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << strError;
        EXPECT_NE(strError.find(strPath), std::string::npos) << c.pszName << ": " << strError;
    }
    // The bound is the file's, to the byte.
    CTempFolder folder;
    const std::string strPath = folder.Path("ten");
    std::ofstream(strPath) << "0123456789";
    std::string strText;
    std::string strError;
    EXPECT_TRUE(ReadOutsideFile(strPath, 10, &strText, &strError)) << strError;
    EXPECT_FALSE(ReadOutsideFile(strPath, 9, &strText, &strError));
}

std::map<std::string, std::string> theEnv;
const char* FakeEnv(const char* pszName)
{
    auto it = theEnv.find(pszName);
    return it != theEnv.end() ? it->second.c_str() : nullptr;
}

// The settings file that is not a regular file of a sane size counts as
// missing: the pictures go to ~/Pictures, and one line says why the file
// was passed over (none when there is no file, which is usual).
TEST(OutsideFile, TheSettingsFileFallsBackAsIfMissing)
{
    for (const CKindCase& c : kKinds) {
        CTempFolder folder;
        fs::create_directories(folder.Path("home/.config"));
        fs::create_directories(folder.Path("named"));
        Make(c.eKind, folder.Path("home/.config/user-dirs.dirs"),
             "XDG_PICTURES_DIR=\"" + folder.Path("named") + "\"\n");
        theEnv = {{"HOME", folder.Path("home")}};
        std::string strNote;
        const std::string strFolder = PicturesFolder(FakeEnv, &strNote);
        if (c.eKind == EKind::Regular) {
            EXPECT_EQ(strFolder, folder.Path("named")) << c.pszName;
            EXPECT_EQ(strNote, "") << c.pszName;
            continue;
        }
        EXPECT_EQ(strFolder, folder.Path("home/Pictures")) << c.pszName;
        if (c.eKind == EKind::Missing) {
            EXPECT_EQ(strNote, "") << c.pszName;
            continue;
        }
        EXPECT_NE(strNote.find(c.pszReason), std::string::npos) << c.pszName << ": " << strNote;
        EXPECT_NE(strNote.find("user-dirs.dirs"), std::string::npos) << strNote;
        EXPECT_EQ(strNote.find('\n'), std::string::npos) << strNote;
    }
    theEnv = {};
}

// A picture to open is refused at once when it is no regular file; a huge
// one is walked by its chunks, never read whole.
TEST(OutsideFile, APictureIsOpenedOnlyAsARegularFile)
{
    for (const CKindCase& c : kKinds) {
        CTempFolder folder;
        const std::string strPath = folder.Path("picture.png");
        if (c.eKind == EKind::Regular || c.eKind == EKind::Huge) {
            const uint32_t aPixels[4] = {0, 0xFFFFFF, 0x123456, 0x654321};
            std::string strError;
            ASSERT_TRUE(WritePng(strPath.c_str(), aPixels, 2, 2, false, &strError, "v1.5-cell.xyz")) << strError;
            if (c.eKind == EKind::Huge)
                fs::resize_file(strPath, uintmax_t{4} << 30);
        } else {
            Make(c.eKind, strPath, "");
        }
        std::string strText;
        std::string strError;
        const bool bRead = ReadPictureViewText(strPath.c_str(), &strText, &strError);
        if (c.eKind == EKind::Regular || c.eKind == EKind::Huge) {
            EXPECT_TRUE(bRead) << c.pszName << ": " << strError;
            EXPECT_EQ(strText, "v1.5-cell.xyz") << c.pszName;
            continue;
        }
        EXPECT_FALSE(bRead) << c.pszName;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << strError;
    }
}

// A file of nothing but empty chunks is given up after a bound, not walked
// to its end.
TEST(OutsideFile, APictureOfEndlessChunksIsGivenUp)
{
    CTempFolder folder;
    const std::string strPath = folder.Path("chunks.png");
    {
        std::ofstream out(strPath, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n";
        const char aChunk[12] = {0, 0, 0, 0, 'z', 'z', 'z', 'z', 0, 0, 0, 0};
        for (int i = 0; i < 200000; ++i)
            out.write(aChunk, sizeof aChunk);
    }
    std::string strText;
    std::string strError;
    EXPECT_FALSE(ReadPictureViewText(strPath.c_str(), &strText, &strError));
    EXPECT_NE(strError.find("more chunks than a picture"), std::string::npos) << strError;
}

} // namespace
