# cmake -DQMLLINT=... -DIMPORT_PATHS=a|b -DRESOURCES=x|y -DFILES_UNDER=dir [-DNAME=file.qml]
#       [-DEXPECT=text] -P run_qmllint.cmake
# Lints every .qml and .js file under FILES_UNDER (only NAME when given). Without EXPECT it
# fails on any message that is more than a hint; with EXPECT it fails unless one of them
# contains EXPECT.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" import_paths "${IMPORT_PATHS}")
string(REPLACE "|" ";" resources "${RESOURCES}")
if(DEFINED NAME)
  set(files "${FILES_UNDER}/${NAME}")
else()
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${FILES_UNDER}/*.qml" "${FILES_UNDER}/*.js")
endif()
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no QML files under ${FILES_UNDER}")
endif()

# Warnings of Qt 6.4's qmllint about correct code.
set(false_alarms
  # Qt.callLater is a method of the Qt object that the tool takes for a plain property.
  "Property \"callLater\" is a QJSValue property. It may or may not be a method. Use a regular Q_INVOKABLE instead."
)

set(args --bare)
foreach(path IN LISTS import_paths)
  list(APPEND args -I "${path}")
endforeach()
foreach(resource IN LISTS resources)
  list(APPEND args --resource "${resource}")
endforeach()

execute_process(COMMAND "${QMLLINT}" ${args} --json - ${files}
                WORKING_DIRECTORY "${FILES_UNDER}"
                OUTPUT_VARIABLE report ERROR_VARIABLE errors)
string(JSON file_count ERROR_VARIABLE json_error LENGTH "${report}" files)
if(json_error)
  message(FATAL_ERROR "qmllint gave no report: ${json_error}\n${errors}")
endif()

set(problems "")
set(expected_found FALSE)
math(EXPR last_file "${file_count} - 1")
foreach(f RANGE ${last_file})
  string(JSON name GET "${report}" files ${f} filename)
  string(JSON warning_count LENGTH "${report}" files ${f} warnings)
  if(warning_count EQUAL 0)
    continue()
  endif()
  math(EXPR last_warning "${warning_count} - 1")
  foreach(w RANGE ${last_warning})
    string(JSON kind GET "${report}" files ${f} warnings ${w} type)
    string(JSON text GET "${report}" files ${f} warnings ${w} message)
    string(JSON line ERROR_VARIABLE no_line GET "${report}" files ${f} warnings ${w} line)
    if(no_line)
      set(line 0)
    endif()
    # Hints (an unused import) do not fail qmllint itself; warnings, criticals and fatals do.
    if(kind STREQUAL "info" OR kind STREQUAL "debug" OR text IN_LIST false_alarms)
      continue()
    endif()
    string(APPEND problems "${name}:${line}: ${kind}: ${text}\n")
    if(DEFINED EXPECT)
      string(FIND "${text}" "${EXPECT}" at)
      if(NOT at EQUAL -1)
        set(expected_found TRUE)
      endif()
    endif()
  endforeach()
endforeach()

message("${problems}")
if(DEFINED EXPECT)
  if(NOT expected_found)
    message(FATAL_ERROR "qmllint did not report: ${EXPECT}")
  endif()
elseif(NOT problems STREQUAL "")
  message(FATAL_ERROR "qmllint found problems in the files under ${FILES_UNDER}")
endif()
