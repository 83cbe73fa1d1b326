# Install rules of the suite and its manual pages.
#
#   P/lib/marklore/     each suite program with the files it reads beside it
#                       (the program directory: MRLGRAPH.HLP, the driver files;
#                       /usr/lib/<package> as the FHS has it for a program's
#                       own binaries and architecture-dependent data together,
#                       which /usr/libexec is not for)
#   P/bin/<program>     a symbolic link to it (the programs find their files
#                       through the link: the program path has links resolved)
#   P/bin/mrl_printview the suite's tools, plainly
#   P/share/man/man1/   a page for each installed program
#   P/share/bash-completion/completions/  the programs' bash completion
#   P/share/doc/marklore/ README, copyright (the licences, debian/copyright);
#                       examples/ the demo data
#
# The DOS-style installer and LHARC.EXE belong to the distribution folder
# only (`install` would clash with coreutils' install in P/bin).

set(MRL_INSTALL_PROGRAMDIR "lib/marklore" CACHE STRING
    "The suite's program directory, relative to the installation prefix")
set(MRL_MAN_DIR ${PROJECT_BINARY_DIR}/man)
# The pages' date; SOURCE_DATE_EPOCH, when set, makes it reproducible.
string(TIMESTAMP MRL_MAN_DATE "%Y-%m-%d" UTC)

# mrl_man_page(NAME name [SECTION n] SOURCE man-source [HELP help-source])
# mrl_man_page(NAME name [SECTION n] ROFF page.in)
# The manual page build/man/man<n>/<name>.<n>, built with the programs and
# installed. SOURCE is help source text whose topics are the page's sections
# (see tools/helpc/man_page.h); HELP adds the program's help topics under
# DESCRIPTION. ROFF is a page written by hand, @PROJECT_VERSION@ and
# @MRL_MAN_DATE@ replaced. Paths are relative to the calling folder.
function(mrl_man_page)
  cmake_parse_arguments(ARG "" "NAME;SECTION;SOURCE;HELP;ROFF" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_NAME OR (NOT ARG_SOURCE AND NOT ARG_ROFF) OR (ARG_SOURCE AND ARG_ROFF))
    message(FATAL_ERROR "mrl_man_page: NAME and one of SOURCE or ROFF are needed")
  endif()
  if(NOT ARG_SECTION)
    set(ARG_SECTION 1)
  endif()
  set(page ${MRL_MAN_DIR}/man${ARG_SECTION}/${ARG_NAME}.${ARG_SECTION})
  if(ARG_ROFF)
    configure_file(${ARG_ROFF} ${page} @ONLY)
  else()
    get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
    set(command mrl_helpc --man ${ARG_NAME} ${ARG_SECTION} --source "Marklore ${PROJECT_VERSION}"
                --date ${MRL_MAN_DATE})
    set(depends mrl_helpc ${source})
    if(ARG_HELP)
      get_filename_component(help ${ARG_HELP} ABSOLUTE)
      list(APPEND command --help ${help})
      list(APPEND depends ${help})
    endif()
    file(MAKE_DIRECTORY ${MRL_MAN_DIR}/man${ARG_SECTION})
    add_custom_command(OUTPUT ${page} COMMAND ${command} ${source} ${page} DEPENDS ${depends}
                       COMMENT "Writing the manual page ${ARG_NAME}(${ARG_SECTION})" VERBATIM)
    add_custom_target(mrl_man_${ARG_NAME} ALL DEPENDS ${page})
  endif()
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${ARG_SECTION})
endfunction()

# mrl_install_suite_program(target [FILES file...] [OPTIONAL_FILES file...])
# Installs a suite program into the program directory with the files it
# reads beside it, and a symbolic link to it in P/bin.
function(mrl_install_suite_program target)
  cmake_parse_arguments(ARG "" "" "FILES;OPTIONAL_FILES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrl_install_suite_program(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${MRL_INSTALL_PROGRAMDIR})
  if(ARG_FILES)
    install(FILES ${ARG_FILES} DESTINATION ${MRL_INSTALL_PROGRAMDIR})
  endif()
  if(ARG_OPTIONAL_FILES)
    install(FILES ${ARG_OPTIONAL_FILES} DESTINATION ${MRL_INSTALL_PROGRAMDIR} OPTIONAL)
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  # The link is relative (../lib/marklore/<name>), so the tree can move (and
  # a package can put it under another prefix).
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${MRL_INSTALL_PROGRAMDIR}")
    message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and MRL_INSTALL_PROGRAMDIR must be relative to the prefix")
  endif()
  cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY /prefix OUTPUT_VARIABLE bin)
  cmake_path(ABSOLUTE_PATH MRL_INSTALL_PROGRAMDIR BASE_DIRECTORY /prefix OUTPUT_VARIABLE programs)
  cmake_path(RELATIVE_PATH programs BASE_DIRECTORY ${bin} OUTPUT_VARIABLE relative)
  set(link ${PROJECT_BINARY_DIR}/install-links/${name})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
  file(CREATE_LINK ${relative}/${name} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# mrl_install_tool(target): a tool of the suite, into P/bin.
function(mrl_install_tool target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# mrl_bash_completion(program file): the bash completion of a program,
# copied to build/completions/<program> (the tests load it from there) and
# installed where bash-completion looks for it by the command's name.
function(mrl_bash_completion program file)
  set(copy ${PROJECT_BINARY_DIR}/completions/${program})
  configure_file(${file} ${copy} COPYONLY)
  install(FILES ${copy} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endfunction()
