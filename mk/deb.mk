# The Debian package:
#   make deb        the source package (from a clean copy of the checkout's
#                   tracked files) and, built from that source alone, the
#                   binary package klob_VERSION_ARCH.deb with its .buildinfo
#                   and .changes, copied to the top of the checkout
# make test runs test-deb: lintian, then the package installed with apt into
# a throw-away Debian system, played there by a new user, and purged.
DEB_DIR ?= $(BUILD)/deb

# Read when the recipe runs, after deps has installed dpkg-dev.
deb_version  = $(shell dpkg-parsechangelog -l debian/changelog -S Version)
deb_upstream = $(firstword $(subst -, ,$(deb_version)))
deb_time     = $(shell dpkg-parsechangelog -l debian/changelog -S Timestamp)
deb_arch     = $(shell dpkg-architecture -qDEB_HOST_ARCH)
deb_name     = klob_$(deb_version)_$(deb_arch)
deb_orig     = $(DEB_DIR)/klob_$(deb_upstream).orig.tar.xz
# The files of the upstream tarball: what git tracks (as it is in the
# working tree), or outside git every file but the build's own.
deb_files    = if [ -e .git ]; then git ls-files -z -- . ':(exclude)debian'; \
               else find . -path ./.git -prune -o -path './build*' -prune \
                    -o -path ./debian -prune -o -path './klob[_-]*' -prune \
                    -o \( -type f -o -type l \) -printf '%P\0'; fi
# dpkg-buildpackage runs debian/rules with make: this make's flags and
# command-line variables are not for it.
deb_env      = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u DESTDIR
# The binary build needs nothing but the source package: where it can (as
# root), it runs without a network to show it.
deb_offline  = $(shell unshare --net true 2>/dev/null && echo unshare --net)

.PHONY: deb test-deb clean-deb

deb: deps
	rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)
	$(deb_files) | tar -c --null -T - --ignore-failed-read --sort=name \
	    --owner=0 --group=0 --numeric-owner --mtime=@$(deb_time) \
	    --transform 's,^,klob-$(deb_upstream)/,' | xz -6 >$(deb_orig)
	tar -x -f $(deb_orig) -C $(DEB_DIR)
	cp -R debian $(DEB_DIR)/klob-$(deb_upstream)/
	cd $(DEB_DIR)/klob-$(deb_upstream) && $(deb_env) dpkg-buildpackage -us -uc -S
	cd $(DEB_DIR) && dpkg-source -x klob_$(deb_version).dsc from-source
	cd $(DEB_DIR)/from-source && $(deb_offline) $(deb_env) dpkg-buildpackage -us -uc -b -J$(JOBS)
	cp $(DEB_DIR)/$(deb_name).deb $(DEB_DIR)/klob-dbgsym_$(deb_version)_$(deb_arch).deb \
	   $(DEB_DIR)/$(deb_name).buildinfo $(DEB_DIR)/$(deb_name).changes .
	@echo "deb: $(deb_name).deb (source package and build in $(DEB_DIR))"

# The test makes a system and mounts in it: root's work, with sudo for
# others (as scripts/deps.sh installs packages).
test-deb: deb
	$(if $(filter 0,$(shell id -u)),,sudo) ./tests/deb/deb_test.sh $(DEB_DIR) $(deb_name)

clean-deb:
	rm -f klob_*.deb klob-dbgsym_*.deb klob_*.buildinfo klob_*.changes

clean: clean-deb

# After every other step (test-install among them): the package's test
# comes last, whatever the order in which mk/ is read.
test: TEST_STEPS += test-deb
