# The resources of a Windows executable: its version, its manifest and,
# when given, its icon MAINICON.
#
# The output directory C:\Windows\Desktop\WorkDir lies in a folder that
# Windows protects. A 32-bit program whose manifest names no execution level
# is virtualized: its writes there land in the user's
# %LOCALAPPDATA%\VirtualStore\Windows\Desktop\WorkDir, where it sees them at
# the path it asked for. A 64-bit program never is, so the 64-bit window
# program asks for the rights it needs at start.
#
# tirvane_windows_resources(TARGET DESCRIPTION LEVEL_ON_64_BIT [ICON])
function(tirvane_windows_resources target description level64)
    set(RESOURCE_NAME ${target})
    set(RESOURCE_DESCRIPTION "${description}")
    set(RESOURCE_ICON "")
    if(ARGC GREATER 3)
        set(RESOURCE_ICON "MAINICON ICON \"${ARGV3}\"")
    endif()
    set(RESOURCE_TRUST_INFO "  <!-- No execution level: Windows virtualizes this 32-bit program. -->")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        string(CONCAT RESOURCE_TRUST_INFO
            "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
            "    <security>\n"
            "      <requestedPrivileges>\n"
            "        <requestedExecutionLevel level=\"${level64}\" uiAccess=\"false\"/>\n"
            "      </requestedPrivileges>\n"
            "    </security>\n"
            "  </trustInfo>")
    endif()
    set(RESOURCE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Manifest.xml.in ${RESOURCE_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Resources.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
