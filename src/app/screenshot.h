#pragma once

// Saving the picture on the screen as a file in the user's pictures folder.
// The core knows no image format: a program that saves pictures installs
// its writer in thePictureWriter (the viewer installs its PNG writer).

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class CBitmap;

// Writes nWidth x nHeight pixels 0x00RRGGBB (0xAARRGGBB with bAlpha),
// row-major, top row first, to pszPath, with the view string pszView in it
// when that is not null; false with *pError saying why. With pNewPath the
// file replaces nothing: it takes pszPath if that is free when the file is
// finished, else the first free of PATH-2.EXT, PATH-3.EXT and so on, and
// *pNewPath tells which.
typedef bool (*PFN_WRITE_PICTURE)(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight, bool bAlpha,
                                  std::string* pError, const char* pszView, std::string* pNewPath);

// The writer screenshots go through; null where pictures cannot be saved.
extern PFN_WRITE_PICTURE thePictureWriter;

// Reads an environment variable: null when it is not set.
typedef const char* (*PFN_GET_ENV)(const char* pszName);

// The folder for pictures, as an absolute path: XDG_PICTURES_DIR from the
// environment, else XDG_PICTURES_DIR from the user's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), when it names a folder; else
// ~/Pictures, made when it is missing; only when that cannot be had, the
// current folder. The settings file is read only when it is a regular file
// of a sane size; another (a pipe, a device, a folder) counts as missing,
// and *pNote, when not null, says in one line that it was passed over.
std::string PicturesFolder(PFN_GET_ENV pfnGetEnv, std::string* pNote = nullptr);

// The value user-dirs.dirs gives XDG_PICTURES_DIR: "$HOME/..." with $HOME
// put in, or an absolute path; "" when it names none or names it otherwise.
std::string PicturesDirFromUserDirs(const std::string& strUserDirs, const std::string& strHome);

// "vexlor-2024-05-01-13-45-07", the time of the picture, without the
// extension.
std::string ScreenshotBaseName(const std::tm& time);

// Writes nWidth x nHeight pixels through pfnWrite as a new file in
// strFolder named for the time: "<base>.png", or "<base>-2.png" and so on
// when that name is taken, so that no file is ever written over, not even
// one that appears while this one is written; the picture carries pszView
// when that is not null. Returns true with *pPath the file's path, or false
// with *pError saying why.
bool WriteScreenshot(const uint32_t* pPixels, int nWidth, int nHeight, const std::string& strFolder,
                     const std::tm& time, PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError,
                     const char* pszView = nullptr);
// The same for the pixels of a bitmap.
bool WriteScreenshot(const CBitmap& bitmap, const std::string& strFolder, const std::tm& time,
                     PFN_WRITE_PICTURE pfnWrite, std::string* pPath, std::string* pError,
                     const char* pszView = nullptr);

// A picture to save: its own copy of the frame's pixels, taken when it was
// asked for, so that the frames may go on while it is written, and what
// names and writes the file.
struct CPictureJob
{
    std::vector<uint32_t> m_aPixels;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strFolder; // "": PicturesFolder of the environment, when it is written
    std::tm m_time{};
    PFN_WRITE_PICTURE m_pfnWrite = nullptr;
    std::string m_strView; // the view the picture shows, carried in the file; "" for none
};

// What became of a job: the file's path, or why there is none.
struct CPictureOutcome
{
    bool m_bSaved = false;
    std::string m_strPath;
    std::string m_strError;
    std::string m_strNote; // "", or what was passed over on the way (told before the outcome)
};

// Carries out a job on whatever thread calls it; it reads no global state.
CPictureOutcome SavePicture(const CPictureJob& job);
