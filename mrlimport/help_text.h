/*
 * Holds the usage text as a constant fixed at compile time and declares the function that builds
 * the version line at run time. Both texts end with a line break, so a caller can print them as
 * they are.
 */
#pragma once
// What "mrlimport --help" and "mrlimport --version" print.
#include <string>
#include <string_view>

namespace mrl::import {

// Being inline constexpr, the text is defined here and shared by each source file that includes
// it, with no definition elsewhere. The compiler joins the pieces with nothing between them, so a
// piece without its "\n" would run into the next line. The numbers are plain text that nothing
// ties to the code: the slots 1 to 15 must agree with the check in importClass, and the 10 seconds
// of --wait with the 10000 milliseconds in ClassImport. The exit statuses are likewise a promise
// to scripts, so a change of behaviour has to be made here too.
inline constexpr std::string_view kHelpText =
    "Usage: mrlimport class CSV --data DIR [OPTION]...\n"
    "  or:  mrlimport close-period N --data DIR [--replace]\n"
    "  or:  mrlimport export CLASSFILE --data DIR\n"
    "Writes the suite's data files from a spreadsheet's or learning platform's CSV\n"
    "export, so that mrlgraph and mrlreport chart a teacher's classes.\n"
    "\n"
    "Commands:\n"
    "  class CSV            one class from a Canvas, Moodle, Blackboard Learn or\n"
    "                       Brightspace grade export or any spreadsheet's CSV\n"
    "                       (names, then one column per assignment) into a class\n"
    "                       grading file and a slot of Scoring.!!! (- reads\n"
    "                       standard input)\n"
    "  close-period N       YearEnd.!NN from the current averages of every class\n"
    "  export CLASSFILE     a class grading file as a plain CSV on standard output\n"
    "\n"
    "Options of class:\n"
    "  --data DIR           the data folder (also for close-period and export)\n"
    "  --file NAME          the class file's name (default: from the CSV file's name)\n"
    "  --slot N             the slot of the scoring index, 1 to 15 (default: the\n"
    "                       first free one)\n"
    "  --subject TEXT       the subject, at most 14 characters (default: the file\n"
    "                       name)\n"
    "  --period TEXT        the period of the school day, at most 4 characters\n"
    "  --method points|weighted   points (default) or category-weighted averages\n"
    "  --categories LIST    the slot's categories: NAME=WEIGHT[:DROPS],... (default:\n"
    "                       one category SCORES, or the plain CSV's category row)\n"
    "  --category PATTERN=NAME   assignments matching PATTERN belong to category\n"
    "                       NAME; a NAME beginning with + gives bonus points\n"
    "  --extra-credit PATTERN    assignments matching PATTERN are extra credit\n"
    "  --max COLUMN=N       the maximum of the assignments named COLUMN (a pattern)\n"
    "  --max N              the maximum of every assignment the export gives none\n"
    "  --names last-first|first-last   how names given in parts are written\n"
    "                       (default last-first: \"Lee, Ann\")\n"
    "  --layout NAME        read the file as canvas, moodle, blackboard, brightspace\n"
    "                       or plain (default: recognised from the header)\n"
    "  --round half-up|down      round scores that are not whole numbers\n"
    "  --shorten-names      cut names longer than the files hold\n"
    "  --transliterate      replace characters code page 437 lacks by their nearest\n"
    "                       form\n"
    "  --replace            replace an existing class file, slot or period file\n"
    "  --wait SECONDS       how long to wait for another import (default 10)\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "An import gives the class the file describes or refuses it, one line per\n"
    "problem naming row, column and what to do; nothing that changes a grade is\n"
    "assumed in silence. Every change made to fit a value and every row or column\n"
    "left out is listed on standard error. Exit status: 0 done, 1 bad data (nothing\n"
    "in the data folder changed; for export, standard output could not be\n"
    "written), 2 bad usage.\n";

std::string versionText();

}  // namespace mrl::import
