# A Debian package of the installed tree: `cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package does both). Library dependencies are read off the
# program by dpkg-shlibdeps; what it cannot see (the font, a GL driver) is named here.
set(CPACK_PACKAGE_NAME stuntdrive)
set(CPACK_PACKAGE_VENDOR "The Stunt Drive team")
set(CPACK_PACKAGE_CONTACT "The Stunt Drive team <team@stuntdrive.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D stunt-driving game with ramps, tubes and spikes")
# Debian shows the description as it is: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Stunt Drive is a single-player stunt-driving game: pick a track mode and a
level, buy a vehicle in the showroom and drive it over ramps, through tubes and
past spikes to the finish.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SD_HOMEPAGE_URL}")
set(CPACK_STRIP_FILES ON)
include(CPack)
