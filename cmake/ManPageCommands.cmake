# Writes help2man's include file of a program with commands: a section COMMANDS holding
# each command's --help as it prints it, so that the program's one man page carries every
# command's options. Run as a script:
#   cmake -DPROGRAM=exe -DNAME=harmonode-mdx -DCOMMANDS=check,fit -DOUTPUT=file -P ManPageCommands.cmake
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
set(text "[COMMANDS]\n")
foreach(command IN LISTS COMMANDS)
  execute_process(COMMAND ${PROGRAM} ${command} --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_VARIABLE error)
  # A command this build leaves out (fit without FFTW3) says so in its place.
  if(NOT status EQUAL 0)
    set(help "${error}")
  endif()
  # roff: a backslash is written \e, and a line that begins with a dot or an apostrophe
  # would be a request, so it starts with the zero-width \&.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(REGEX REPLACE "\n+$" "" help "${help}")
  string(REPLACE "-" "\\-" command_roff "${command}")
  string(REPLACE "-" "\\-" name_roff "${NAME}")
  string(APPEND text ".SS \"${name_roff} ${command_roff}\"\n.nf\n${help}\n.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
