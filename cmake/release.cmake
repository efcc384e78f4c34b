# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# The release that CHANGELOG.md describes last, and dates as the packaging writes them. Included by
# the project and by the scripts that make the package's documents.

# The days since 1970-01-01 of a calendar date (the proleptic Gregorian calendar).
function(kvalvy_days_since_epoch year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The seconds from 1970-01-01 to midnight UTC of a date written "2026-12-20".
function(kvalvy_date_epoch iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: the date \"${iso}\" is not written as YYYY-MM-DD")
  endif()
  set(year "${CMAKE_MATCH_1}")
  set(month "${CMAKE_MATCH_2}")
  set(day "${CMAKE_MATCH_3}")
  # Without leading zeros, which math() would not take as decimal digits everywhere.
  string(REGEX REPLACE "^0" "" month "${month}")
  string(REGEX REPLACE "^0" "" day "${day}")
  kvalvy_days_since_epoch(${year} ${month} ${day} days)
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# "2026-12-20" as Debian's changelog writes a date: "Sun, 20 Dec 2026 00:00:00 +0000".
function(kvalvy_changelog_date iso out)
  kvalvy_date_epoch("${iso}" seconds)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP text "%a, %d %b %Y 00:00:00 +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The version and date of the newest entry of CHANGELOG.md ("## 1.0.10 (2026-12-20)").
function(kvalvy_newest_release changelog version_var date_var)
  file(STRINGS "${changelog}" headings REGEX "^## ")
  list(GET headings 0 newest)
  if(NOT newest MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
    message(FATAL_ERROR "${changelog}: the newest entry's heading \"${newest}\" is not \"## VERSION (YYYY-MM-DD)\"")
  endif()
  set(${version_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${date_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
