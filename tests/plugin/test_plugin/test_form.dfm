inherited frmTstRp1: TfrmTstRp1
end
