# Prints, through DBD::XBase's XBase and XBase::Index, the values of FIELD in
# the order of TAG, then for each seek text the FIELD value of the record on
# which find_eq lands ("miss" past the end).
#   perl xbase_order.pl TABLE.DBF TABLE.CDX TAG FIELD [SEEK ...]
use strict;
use warnings;
use XBase;

my ($dbf, $cdx, $tag, $field, @seeks) = @ARGV;
my $table = XBase->new($dbf) or die XBase->errstr;
my $cur = $table->prepare_select_with_index([$cdx, $tag, "char"], $field)
    or die $table->errstr;
if (!@seeks) {
    while (my @d = $cur->fetch) { print "$d[0]\n"; }
}
for my $s (@seeks) {
    $cur->find_eq($s);
    my @d = $cur->fetch;
    print "SEEK ", (@d ? $d[0] : "miss"), "\n";
}
