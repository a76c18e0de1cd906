# Compiles each probe with the game library's include directories: Reachable.cpp must compile,
# every other probe must fail because its header is not found (so the failure says the header is
# out of reach, not that something else broke).
#   cmake -DCOMPILER=... -DINCLUDES=a;b -DPROBES=dir -P GameIncludeProbe.cmake
set(flags -std=c++17 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
file(GLOB probes ${PROBES}/*.cpp)
set(failures 0)
foreach(probe IN LISTS probes)
  get_filename_component(name ${probe} NAME_WE)
  execute_process(COMMAND ${COMPILER} ${flags} ${probe}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(name STREQUAL "Reachable")
    if(NOT result EQUAL 0)
      message("error: the game cannot build with its public headers:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0 OR NOT errors MATCHES "No such file or directory|file not found")
    message("error: the game reaches what ${name}.cpp includes:\n${errors}")
    math(EXPR failures "${failures} + 1")
  else()
    message("ok: ${name}.cpp is out of the game's reach")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) went the wrong way")
endif()
