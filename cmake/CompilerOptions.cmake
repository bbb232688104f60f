# Warnings, floating point and platform options shared by every target.

# The series must be evaluated in the exact order of its steps, one rounding each: no fused
# multiply-add, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(HARMONODE_WERROR)
  add_compile_options(-Werror)
endif()

if(WIN32)
  # Print numbers exactly as Linux does (no 1.#QNAN, two-digit exponents), and need nothing
  # beyond system DLLs at run time.
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _WIN32_WINNT=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(HARMONODE_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(HARMONODE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(HARMONODE_SANITIZE)
  message(FATAL_ERROR "HARMONODE_SANITIZE must be address or thread, not ${HARMONODE_SANITIZE}")
endif()
