#!/usr/bin/python3
# A local FTP server for the updater's tests: serves the folder given as argument 1 (its
# subfolder UPDATE is the update folder) to user "kel" with password "test" and to anonymous
# users, lists folders in
# the fixed-column form the updater reads, and prints its port once it listens. With a second
# argument it speaks TLS only, with a certificate for 127.0.0.1 made at start and written to
# that file, for the client to trust.
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class ColumnFS(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            st = os.stat(os.path.join(basedir, name))
            t = time.localtime(st.st_mtime)
            size = "<DIR>" if os.path.isdir(os.path.join(basedir, name)) else str(st.st_size)
            line = time.strftime("%m-%d-%y  %I:%M%p", t).ljust(24) + size.rjust(14) + " " + name + "\r\n"
            yield line.encode("utf8")


def tls_handler(cert_path):
    from OpenSSL import crypto
    from pyftpdlib.handlers import TLS_FTPHandler

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
                         crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE")])
    cert.sign(key, "sha256")
    pem = os.path.splitext(cert_path)[0] + ".key"
    with open(pem, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    handler = TLS_FTPHandler
    handler.certfile = cert_path
    handler.keyfile = pem
    handler.tls_control_required = True
    handler.tls_data_required = True
    return handler


def main():
    logging.basicConfig(level=logging.WARNING)
    root = sys.argv[1]
    auth = DummyAuthorizer()
    auth.add_user("kel", "test", root, perm="elr")
    auth.add_anonymous(root, perm="elr")
    handler = FTPHandler
    if len(sys.argv) > 2:
        handler = tls_handler(sys.argv[2])
    handler.authorizer = auth
    handler.abstracted_fs = ColumnFS
    handler.banner = "test server"
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
