#include "app/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <system_error>

#include "app/outside_file.h"
#include "gfx/gdi.h"

PFN_WRITE_PICTURE thePictureWriter = nullptr;
PFN_WRITE_FILE theFileWriter = nullptr;

namespace {

bool IsDirectory(const std::string& strPath)
{
    std::error_code error;
    return !strPath.empty() && std::filesystem::is_directory(strPath, error);
}

// A folder that is missing is made, one level, with the umask's mode.
bool IsOrMakeDirectory(const std::string& strPath)
{
    std::error_code error;
    return IsDirectory(strPath) || (std::filesystem::create_directory(strPath, error) && !error);
}

// The printed path tells where the picture is from any folder: a relative
// path is taken from the current folder, and a trailing "/" or "/." goes.
std::string Absolute(const std::string& strPath)
{
    std::string strAbsolute = strPath;
    if (strAbsolute.empty() || strAbsolute[0] != '/') {
        std::error_code error;
        const std::string strCurrent = std::filesystem::current_path(error).string();
        if (error || strCurrent.empty())
            return strPath;
        strAbsolute = strAbsolute == "." ? strCurrent : strCurrent + "/" + strAbsolute;
    }
    for (;;) {
        const size_t nSize = strAbsolute.size();
        if (nSize > 1 && strAbsolute[nSize - 1] == '/')
            strAbsolute.pop_back();
        else if (nSize >= 2 && strAbsolute.compare(nSize - 2, 2, "/.") == 0)
            strAbsolute.resize(nSize - 2);
        else
            break;
    }
    return strAbsolute.empty() ? "/" : strAbsolute;
}

// user-dirs.dirs holds a line for each of a dozen folders: a few hundred
// bytes. One far larger is no such file, and is not read whole.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;

// The settings file's text, or "" as when it is missing; *pNote says why a
// file that is there was passed over.
std::string ReadUserDirs(const std::string& strPath, std::string* pNote)
{
    std::string strText;
    std::string strError;
    bool bMissing = false;
    if (!ReadOutsideFile(strPath, kMaxUserDirsBytes, &strText, &strError, &bMissing)) {
        if (!bMissing && pNote != nullptr)
            *pNote = "the pictures folder is chosen as if there were no user-dirs.dirs: " + strError;
        return "";
    }
    return strText;
}

} // namespace

std::string PicturesDirFromUserDirs(const std::string& strUserDirs, const std::string& strHome)
{
    // Lines of the form XDG_PICTURES_DIR="$HOME/Pictures" or ="/abs/path";
    // the last such line counts, as a shell reading the file would have it.
    std::string strFound;
    std::istringstream lines(strUserDirs);
    std::string strLine;
    const std::string strKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, strLine)) {
        const size_t nStart = strLine.find_first_not_of(" \t");
        if (nStart == std::string::npos || strLine.compare(nStart, strKey.size(), strKey) != 0)
            continue;
        const size_t nValue = nStart + strKey.size();
        const size_t nEnd = strLine.find('"', nValue);
        if (nEnd == std::string::npos)
            continue;
        const std::string strValue = strLine.substr(nValue, nEnd - nValue);
        if (strValue == "$HOME" || strValue.compare(0, 6, "$HOME/") == 0) {
            if (!strHome.empty())
                strFound = strHome + strValue.substr(5);
        } else if (!strValue.empty() && strValue[0] == '/') {
            strFound = strValue;
        }
    }
    return strFound;
}

std::string PicturesFolder(PFN_GET_ENV pfnGetEnv, std::string* pNote)
{
    const char* pszFromEnv = pfnGetEnv("XDG_PICTURES_DIR");
    if (pszFromEnv != nullptr && IsDirectory(pszFromEnv))
        return Absolute(pszFromEnv);

    const char* pszHome = pfnGetEnv("HOME");
    const std::string strHome = pszHome != nullptr ? pszHome : "";
    const char* pszConfig = pfnGetEnv("XDG_CONFIG_HOME");
    const std::string strConfig = pszConfig != nullptr && pszConfig[0] == '/' ? pszConfig
                                  : strHome.empty()                           ? ""
                                                                              : strHome + "/.config";
    if (!strConfig.empty()) {
        const std::string strFromFile =
            PicturesDirFromUserDirs(ReadUserDirs(strConfig + "/user-dirs.dirs", pNote), strHome);
        if (IsDirectory(strFromFile))
            return Absolute(strFromFile);
    }
    // The current folder is the last resort only: it may be a project's
    // source tree, where a picture does not belong.
    if (!strHome.empty() && IsOrMakeDirectory(strHome + "/Pictures"))
        return Absolute(strHome + "/Pictures");
    return Absolute(".");
}

std::string ScreenshotBaseName(const std::tm& time)
{
    char szName[64];
    std::strftime(szName, sizeof szName, "vexlor-%Y-%m-%d-%H-%M-%S", &time);
    return szName;
}

std::string ScreenshotPath(const std::string& strFolder, const std::tm& time, const char* pszExtension)
{
    return (strFolder.empty() || strFolder.back() == '/' ? strFolder : strFolder + "/") + ScreenshotBaseName(time) +
           "." + pszExtension;
}

bool WriteScreenshot(const uint32_t* pPixels, int nWidth, int nHeight, const std::string& strFolder,
                     const std::tm& time, PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError,
                     const char* pszView)
{
    if (pfnWrite == nullptr) {
        *pError = "this program cannot save pictures";
        return false;
    }
    if (pPixels == nullptr || nWidth < 1 || nHeight < 1) {
        *pError = "there is no picture to save yet";
        return false;
    }
    // The name is claimed only when the file is finished, in one step that
    // fails when another program has taken it meanwhile: checking first and
    // renaming later would write over a picture saved in between.
    const std::string strPath = ScreenshotPath(strFolder, time, "png");
    return pfnWrite(strPath.c_str(), pPixels, nWidth, nHeight, false, pError, pszView, pPath);
}

bool WriteScreenshot(const CBitmap& bitmap, const std::string& strFolder, const std::tm& time,
                     PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError, const char* pszView)
{
    return WriteScreenshot(bitmap.Pixels(), bitmap.Width(), bitmap.Height(), strFolder, time, pfnWrite, pPath, pError,
                           pszView);
}

CPictureOutcome SavePicture(const CPictureJob& job)
{
    CPictureOutcome outcome;
    try {
        // The folder is chosen here, off the window's thread where the saver
        // has one, as choosing it may make ~/Pictures.
        const std::string strFolder =
            job.m_strFolder.empty() && (job.m_pfnWrite != nullptr || job.m_pfnWriteFile != nullptr)
                ? PicturesFolder([](const char* pszName) -> const char* { return std::getenv(pszName); },
                                 &outcome.m_strNote)
                : job.m_strFolder;
        if (job.m_pfnWriteFile != nullptr) {
            // The same name and the same promise as a PNG's: no file is
            // written over.
            const std::string strPath = ScreenshotPath(strFolder, job.m_time, job.m_strExtension.c_str());
            outcome.m_bSaved =
                job.m_pfnWriteFile(strPath.c_str(), job.m_strFileBytes, &outcome.m_strError, &outcome.m_strPath);
            return outcome;
        }
        outcome.m_bSaved =
            WriteScreenshot(job.m_aPixels.empty() ? nullptr : job.m_aPixels.data(), job.m_nWidth, job.m_nHeight,
                            strFolder, job.m_time, job.m_pfnWrite, &outcome.m_strPath, &outcome.m_strError,
                            job.m_strView.empty() ? nullptr : job.m_strView.c_str());
    } catch (const std::bad_alloc&) {
        outcome.m_bSaved = false;
        outcome.m_strError = "cannot save the picture: out of memory";
    }
    return outcome;
}
