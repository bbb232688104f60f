# Compares the names a built model library exports with the eight entry points.
#   cmake -DLIBRARY=<file> -DFORMAT=elf|pe -DTOOL=<nm or objdump> -P CheckExports.cmake
# elf: the dynamic symbol table as `nm -D --defined-only` lists it.
# pe:  the export name table as `objdump -p` lists it; the DLL must import only from
#      system DLLs as well.
cmake_minimum_required(VERSION 3.25)
set(expected
  Close_Harmonode Initialize_Harmonode Prepare_Harmonode RegisterUMODELFct
  RegisterUserModel Serialize_Harmonode Simulate_Harmonode Validate_Harmonode)
# What a statically linked MinGW-w64 program may still need: Windows itself and its C runtime.
set(system_dlls kernel32.dll msvcrt.dll ucrtbase.dll user32.dll advapi32.dll ntdll.dll)

if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "${LIBRARY} does not exist")
endif()

# The lines that ${TOOL} prints for the library, with these options first.
function(list_library out)
  execute_process(COMMAND ${TOOL} ${ARGN} "${LIBRARY}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} failed on ${LIBRARY}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(FORMAT STREQUAL "elf")
  list_library(lines -D --defined-only)
  set(exported)
  foreach(line IN LISTS lines)
    # address, type letter, name
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
      list(APPEND exported ${CMAKE_MATCH_1})
    endif()
  endforeach()
elseif(FORMAT STREQUAL "pe")
  list_library(lines -p)
  set(exported)
  set(imported)
  set(in_names OFF)
  foreach(line IN LISTS lines)
    # The name table after the export address table: one "[ i] name" line per export.
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(in_names ON)
    elseif(in_names AND line MATCHES "^[ \t]+\\[ *[0-9]+\\] (.+)$")
      list(APPEND exported ${CMAKE_MATCH_1})
    elseif(in_names)
      set(in_names OFF)
    endif()
    if(line MATCHES "DLL Name: (.+)$")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
      list(APPEND imported ${dll})
    endif()
  endforeach()
  foreach(dll IN LISTS imported)
    if(NOT dll IN_LIST system_dlls)
      message(FATAL_ERROR "${LIBRARY} needs ${dll}, which is not a system DLL (imports: ${imported})")
    endif()
  endforeach()
  message(STATUS "imports: ${imported}")
else()
  message(FATAL_ERROR "FORMAT must be elf or pe")
endif()

list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${exported}\nbut exactly these are wanted\n  ${expected}")
endif()
message(STATUS "${LIBRARY} exports exactly the eight entry points")
