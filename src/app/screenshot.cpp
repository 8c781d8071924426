#include "app/screenshot.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/gdi.h"

PFN_WRITE_PICTURE thePictureWriter = nullptr;

namespace {

bool IsDirectory(const std::string& strPath)
{
    std::error_code error;
    return !strPath.empty() && std::filesystem::is_directory(strPath, error);
}

bool Exists(const std::string& strPath)
{
    std::error_code error;
    // A dangling link is a name taken too.
    return std::filesystem::symlink_status(strPath, error).type() != std::filesystem::file_type::not_found;
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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

std::string PicturesFolder(PFN_GET_ENV pfnGetEnv)
{
    const char* pszFromEnv = pfnGetEnv("XDG_PICTURES_DIR");
    if (pszFromEnv != nullptr && IsDirectory(pszFromEnv))
        return pszFromEnv;

    const char* pszHome = pfnGetEnv("HOME");
    const std::string strHome = pszHome != nullptr ? pszHome : "";
    const char* pszConfig = pfnGetEnv("XDG_CONFIG_HOME");
    const std::string strConfig =
        pszConfig != nullptr && pszConfig[0] == '/' ? pszConfig : strHome.empty() ? "" : strHome + "/.config";
    if (!strConfig.empty()) {
        const std::string strFromFile = PicturesDirFromUserDirs(ReadFile(strConfig + "/user-dirs.dirs"), strHome);
        if (IsDirectory(strFromFile))
            return strFromFile;
    }
    if (!strHome.empty() && IsDirectory(strHome + "/Pictures"))
        return strHome + "/Pictures";
    return ".";
}

std::string ScreenshotBaseName(const std::tm& time)
{
    char szName[64];
    std::strftime(szName, sizeof szName, "vexlor-%Y-%m-%d-%H-%M-%S", &time);
    return szName;
}

bool WriteScreenshot(const CBitmap& bitmap, const std::string& strFolder, const std::tm& time,
                     PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError, const char* pszView)
{
    if (pfnWrite == nullptr) {
        *pError = "this program cannot save pictures";
        return false;
    }
    if (bitmap.Pixels() == nullptr || bitmap.Width() < 1 || bitmap.Height() < 1) {
        *pError = "there is no picture to save yet";
        return false;
    }
    const std::string strBase = (strFolder.empty() || strFolder.back() == '/' ? strFolder : strFolder + "/") +
                                ScreenshotBaseName(time);
    // Several pictures in one second get numbers; a thousand is far more
    // than anyone saves in a second.
    std::string strPath = strBase + ".png";
    for (int n = 2; Exists(strPath); ++n) {
        if (n > 1000) {
            *pError = "cannot save the picture: every name like " + strBase + ".png is taken";
            return false;
        }
        strPath = strBase + "-" + std::to_string(n) + ".png";
    }
    if (!pfnWrite(strPath.c_str(), bitmap.Pixels(), bitmap.Width(), bitmap.Height(), false, pError, pszView))
        return false;
    *pPath = strPath;
    return true;
}
