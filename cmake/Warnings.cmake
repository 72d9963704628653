# Warning flags for our own targets. Third-party headers come in as SYSTEM
# includes, so -Werror never fires on code we do not own.
function(wv_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(WV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
