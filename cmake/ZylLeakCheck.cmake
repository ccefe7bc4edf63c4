# zyl_leak_check_before_library_teardown(<program>): in the sanitizer tree, the program checks for
# leaks before the shared libraries' destructors run (leak_check_before_library_teardown.cpp says
# why); elsewhere it does nothing.
if(ZYL_SANITIZE)
  add_library(zyl_leak_check_before_library_teardown OBJECT
              "${CMAKE_CURRENT_LIST_DIR}/leak_check_before_library_teardown.cpp")
endif()

function(zyl_leak_check_before_library_teardown program)
  if(TARGET zyl_leak_check_before_library_teardown)
    target_link_libraries(${program} PRIVATE zyl_leak_check_before_library_teardown)
  endif()
endfunction()
