# -DLAVINTA_SANITIZE=ON builds the program, its tools and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer. Every finding ends the test that met it; third-party leaks that are
# not ours to mend are listed in tests/sanitizer/lsan.supp.
option(LAVINTA_SANITIZE "Build and test with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(LAV_SANITIZER_ENV "")
if(LAVINTA_SANITIZE)
  set(lav_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${lav_sanitize_flags})
  add_link_options(${lav_sanitize_flags})
  set(LAV_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
