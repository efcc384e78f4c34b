# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Writes a Debian package's copyright file and changelog from the repository's LICENSE and
# CHANGELOG.md. Run as a script:
#
#   cmake -DWHAT=copyright -DLICENSE=... -DOUTPUT=... -DNAME=... -DCONTACT=... -DHOMEPAGE=...
#         -DHOLDER=... -P debian_docs.cmake
#   cmake -DWHAT=changelog -DCHANGELOG=... -DOUTPUT=... -DNAME=... -DVERSION=... -DCONTACT=...
#         -DGZIP=... -P debian_docs.cmake
#
# The copyright file is in Debian's machine-readable format; its licence text is the notice that
# LICENSE itself gives for applying the licence, and it points to the full text that every Debian
# system has. The changelog is in Debian's format, compressed with gzip -9n so that the package
# stays the same from build to build.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

# The lines of a text as a list; a ";" in a line is kept as @SEMICOLON@, which
# restore_semicolons() turns back.
function(split_lines text out)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(restore_semicolons var)
  string(REPLACE "@SEMICOLON@" ";" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(require)
  foreach(name IN LISTS ARGN)
    if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
      message(FATAL_ERROR "debian_docs.cmake: -D${name}=... is needed")
    endif()
  endforeach()
endfunction()

function(write_copyright)
  require(LICENSE OUTPUT NAME CONTACT HOMEPAGE HOLDER)
  file(READ "${LICENSE}" license)
  if(NOT license MATCHES "GNU GENERAL PUBLIC LICENSE[ \n]+Version 3, 29 June 2007")
    message(FATAL_ERROR "${LICENSE} is not the GNU General Public License, version 3")
  endif()
  # The notice that the licence asks every program to carry, from "This program is free
  # software" to the address of the licences.
  string(FIND "${license}" "This program is free software:" first)
  set(end_mark "<https://www.gnu.org/licenses/>.")
  string(FIND "${license}" "${end_mark}" last)
  if(first LESS 0 OR last LESS first)
    message(FATAL_ERROR "${LICENSE} does not hold the notice for applying the licence")
  endif()
  string(LENGTH "${end_mark}" end_length)
  math(EXPR length "${last} - ${first} + ${end_length}")
  string(SUBSTRING "${license}" ${first} ${length} notice)
  split_lines("${notice}" notice_lines)
  set(body "")
  foreach(line IN LISTS notice_lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  restore_semicolons(body)
  file(WRITE "${OUTPUT}"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${NAME}\n"
    "Upstream-Contact: ${CONTACT}\n"
    "Source: ${HOMEPAGE}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${HOLDER}\n"
    "License: GPL-3+\n"
    "\n"
    "License: GPL-3+\n"
    "${body}"
    " .\n"
    " On Debian systems, the complete text of the GNU General Public License\n"
    " version 3 can be found in \"/usr/share/common-licenses/GPL-3\".\n")
endfunction()

# One changelog entry: the header line, the items, the trailer with the date.
function(append_entry text_var version date items)
  kvalvy_changelog_date("${date}" when)
  set(text "${${text_var}}")
  if(NOT text STREQUAL "")
    string(APPEND text "\n")
  endif()
  string(APPEND text "${NAME} (${version}) unstable; urgency=medium\n\n${items}\n -- ${CONTACT}  ${when}\n")
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

function(write_changelog)
  require(CHANGELOG OUTPUT NAME VERSION CONTACT GZIP)
  file(READ "${CHANGELOG}" changelog)
  split_lines("${changelog}" lines)
  set(text "")
  set(version "")
  set(items "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([^)]+)\\)$")
      if(NOT version STREQUAL "")
        append_entry(text "${version}" "${date}" "${items}")
      endif()
      set(version "${CMAKE_MATCH_1}")
      set(date "${CMAKE_MATCH_2}")
      set(items "")
    elseif(version STREQUAL "")
      # The file's own introduction.
    elseif(line MATCHES "^- (.+)$")
      string(APPEND items "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.+)$")
      string(APPEND items "    ${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is neither an item nor its continuation")
    endif()
  endforeach()
  if(NOT version STREQUAL "")
    append_entry(text "${version}" "${date}" "${items}")
  endif()
  if(NOT text MATCHES "^[^ ]+ \\(${VERSION}\\) ")
    message(FATAL_ERROR "CHANGELOG.md: the newest entry is not version ${VERSION}")
  endif()
  split_lines("${text}" written_lines)
  foreach(line IN LISTS written_lines)
    restore_semicolons(line)
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      message(FATAL_ERROR "CHANGELOG.md: a line is longer than the 80 characters Debian allows: ${line}")
    endif()
  endforeach()
  restore_semicolons(text)
  file(WRITE "${OUTPUT}.plain" "${text}")
  execute_process(COMMAND "${GZIP}" -9nc "${OUTPUT}.plain" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
  file(REMOVE "${OUTPUT}.plain")
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
  endif()
endfunction()

if(WHAT STREQUAL "copyright")
  write_copyright()
elseif(WHAT STREQUAL "changelog")
  write_changelog()
else()
  message(FATAL_ERROR "debian_docs.cmake: -DWHAT=copyright or -DWHAT=changelog")
endif()
