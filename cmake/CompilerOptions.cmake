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

# Sanitizer builds. asan: AddressSanitizer with UndefinedBehaviorSanitizer (float-to-integer
# overflow included, which g++ leaves out of "undefined"), every finding fatal, and the
# standard library's own bounds checks. thread: ThreadSanitizer. Fuzz builds (clang only)
# instrument every target for libFuzzer's coverage and run it under AddressSanitizer and
# UndefinedBehaviorSanitizer; the fuzz targets add the fuzzer's main themselves.
set(HARMONODE_ASAN_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
if(HARMONODE_SANITIZE STREQUAL "address")
  add_compile_options(${HARMONODE_ASAN_FLAGS} -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${HARMONODE_ASAN_FLAGS})
elseif(HARMONODE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(HARMONODE_SANITIZE)
  message(FATAL_ERROR "HARMONODE_SANITIZE must be address or thread, not ${HARMONODE_SANITIZE}")
endif()

if(HARMONODE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HARMONODE_FUZZ needs clang with libFuzzer: use the fuzz preset")
  endif()
  if(HARMONODE_SANITIZE)
    message(FATAL_ERROR "HARMONODE_FUZZ brings its own sanitizers: leave HARMONODE_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${HARMONODE_ASAN_FLAGS} -fno-omit-frame-pointer)
  add_link_options(${HARMONODE_ASAN_FLAGS})
endif()

# The sanitizers' run-time libraries of g++ 12 and clang 14 place their shadow memory at
# fixed addresses, which collide with the kernel's mappings when mmap addresses carry more
# than 28 random bits (vm.mmap_rnd_bits). Such a machine runs sanitized programs only with
# address randomisation switched off for them (setarch -R) or with the entropy lowered.
set(HARMONODE_MMAP_RND_BITS_FILE /proc/sys/vm/mmap_rnd_bits CACHE FILEPATH
    "Where the kernel reports its mmap ASLR entropy (checked for sanitizer builds)")
mark_as_advanced(HARMONODE_MMAP_RND_BITS_FILE)
if((HARMONODE_SANITIZE OR HARMONODE_FUZZ) AND EXISTS ${HARMONODE_MMAP_RND_BITS_FILE})
  file(STRINGS ${HARMONODE_MMAP_RND_BITS_FILE} harmonode_rnd_bits LIMIT_COUNT 1)
  # Bit 0x0040000 of the personality is ADDR_NO_RANDOMIZE, what setarch -R sets.
  set(harmonode_personality 0)
  if(EXISTS /proc/self/personality)
    file(STRINGS /proc/self/personality harmonode_personality LIMIT_COUNT 1)
  endif()
  math(EXPR harmonode_no_randomize "0x${harmonode_personality} & 0x0040000")
  if(harmonode_rnd_bits GREATER 28 AND harmonode_no_randomize EQUAL 0)
    message(FATAL_ERROR
      "The kernel randomises mmap addresses with ${harmonode_rnd_bits} bits "
      "(vm.mmap_rnd_bits); the sanitizers of this build work with at most 28. Run the "
      "build and its tests with address randomisation off, for example\n"
      "  setarch -R cmake --workflow --preset <preset>\n"
      "or lower the entropy first: sudo sysctl vm.mmap_rnd_bits=28")
  endif()
endif()
