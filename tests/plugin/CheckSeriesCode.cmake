# Checks that the DLL evaluates its series without the x87 unit, whose fsin reduces its
# argument with a 66-bit pi: the MinGW-w64 runtime's sin is such code, and a static link
# brings it in wherever the library calls sin by that name.
#   cmake -DLIBRARY=<dll> -DTOOL=<x86_64-w64-mingw32-objdump> -DLISTING=<file> -P CheckSeriesCode.cmake
# - the table's evaluation calls Sine, and neither holds an x87 instruction, nor do the
#   functions that find the system C runtime's sine;
# - no function of the DLL holds an x87 sine, cosine, tangent or partial remainder;
# - the DLL imports sin from msvcrt.dll (ucrtbase.dll's is looked up at run time).
cmake_minimum_required(VERSION 3.25)
set(series_functions
  _ZN8CMDXData8EvaluateEd          # CMDXData::Evaluate
  _Z4Sined                         # Sine
  _ZN12_GLOBAL__N_111ResolveSineEd # the first call's lookup
  _Z12FindUcrtSinev
  _Z13GetMsvcrtSinev)
set(x87_trigonometry fsin fcos fsincos fptan fprem fprem1)

if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "${LIBRARY} does not exist")
endif()

execute_process(COMMAND ${TOOL} -d --no-show-raw-insn "${LIBRARY}" OUTPUT_FILE "${LISTING}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} -d failed on ${LIBRARY}")
endif()
# Function labels, and instructions whose mnemonic begins with f (x87 only: the SSE and AVX
# mnemonics never do) or that are calls.
file(STRINGS "${LISTING}" lines REGEX "^[0-9a-f]+ <[^>]+>:$|:\t(f[a-z0-9]*|call)([ \t]|$)")

set(function "")
set(found)
set(faults)
set(evaluate_calls_sine OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ <([^>]+)>:$")
    set(function ${CMAKE_MATCH_1})
    if(function IN_LIST series_functions)
      list(APPEND found ${function})
    endif()
  elseif(line MATCHES ":\t(f[a-z0-9]*)([ \t]|$)")
    set(mnemonic ${CMAKE_MATCH_1})
    if(function IN_LIST series_functions)
      list(APPEND faults "${function} holds the x87 instruction ${mnemonic}")
    elseif(mnemonic IN_LIST x87_trigonometry)
      list(APPEND faults "${function} holds the x87 instruction ${mnemonic}")
    endif()
  elseif(function STREQUAL "_ZN8CMDXData8EvaluateEd" AND line MATCHES "call.*<_Z4Sined>")
    set(evaluate_calls_sine ON)
  endif()
endforeach()

foreach(name IN LISTS series_functions)
  if(NOT name IN_LIST found)
    list(APPEND faults "no function ${name} in the disassembly")
  endif()
endforeach()
if(NOT evaluate_calls_sine)
  list(APPEND faults "CMDXData::Evaluate does not call Sine")
endif()

# The import table: a line "DLL Name: msvcrt.dll", then one line per name imported from it
# (hint and name), up to the next DLL.
execute_process(COMMAND ${TOOL} -p "${LIBRARY}" OUTPUT_VARIABLE imports RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} -p failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" import_lines "${imports}")
set(dll "")
set(imports_sin OFF)
foreach(line IN LISTS import_lines)
  if(line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
  elseif(dll STREQUAL "msvcrt.dll" AND line MATCHES "^[ \t]+[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+sin$")
    set(imports_sin ON)
  endif()
endforeach()
if(NOT imports_sin)
  list(APPEND faults "the DLL does not import sin from msvcrt.dll")
endif()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
message(STATUS "${LIBRARY}: the series runs without x87 code, on the system C runtime's sin")
