/*
 * Holds the installer's screen texts as constants, with fixed rows that Installer's writeLines and
 * banner put on the 80-column screen.
 */
#pragma once
// The fixed texts of the installer's screens.
#include <string_view>

namespace mrl::installer_text {

// The row is absolute and counted from 1, and the text starts at column 1. A number left out of a
// table is a blank row.
struct Line {
    int row;
    std::string_view text;
};

// The outer spaces keep the text one column off the screen edge. Each left and right pair shares
// 80 columns; the longer pair takes 30 + 40.
inline constexpr std::string_view kBannerTitle = " Marklore (MRL)";
inline constexpr std::string_view kBannerMaker = "Marklore Educational Software ";
inline constexpr std::string_view kBannerVersion = " (Version 4.0, 1 January 1991)";
inline constexpr std::string_view kBannerRights = "Copyright (C) 1991, all rights reserved ";

// The 900K and 360K figures also appear in checkDiskSpace and its thresholds, and must change with
// them.
inline constexpr Line kIntroduction[] = {
    {3, "This program will install Marklore on your hard disk or on a"},
    {4, "floppy diskette.  MRL is delivered in a compressed format and it must be"},
    {5, "installed before you can use it."},
    {7, "If you are installing MRL on a hard disk, you will need approximately 900K"},
    {8, "of free space.  If you are installing it on a floppy diskette, you will need"},
    {9, "either one blank, formatted HIGH DENSITY (1.2M or more) diskette or four"},
    {10, "blank, formatted DUAL DENSITY (360K) diskettes."},
};

inline constexpr Line kTargetExplanation[] = {
    {5, "First, I need to know where (on which drive and directory) you want to"},
    {6, "install MRL.  For a typical hard disk system, you might install it on the"},
    {7, "\"C\" drive and in the \"\\MRL\" directory.  A typical floppy disk installation"},
    {8, "would put MRL on the \"B\" drive and in the \"\\\" (the root) directory."},
};

inline constexpr Line kRemoval[] = {
    {5, "Next, I will look for and erase any old MRL software in the drive/path you"},
    {6, "specified.  Don't worry, your grading files won't be harmed."},
};

// Starts at row 13 to stay below the erase count in row 11.
inline constexpr Line kPause[] = {
    {13, "Now I will decompress the MRL program and documentation files, writing"},
    {14, "them to the disk/path you specified.  Press ENTER."},
};

}  // namespace mrl::installer_text
